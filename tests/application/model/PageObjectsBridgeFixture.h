/*
 * Common ground for tests that edit objects on a page holding a picture and some text. The fixture
 * writes that PDF, opens it through the hub and puts a model on it; a test then changes objects
 * through the model and saves. The free functions read the saved file back with mutool, so the
 * result is judged by a second PDF tool and not by the engine that wrote it.
 */
#pragma once

#include <QBuffer>
#include <QFile>
#include <QFontDatabase>
#include <QRegularExpression>
#include <QSignalSpy>

#include "PagesModelBridgeFixture.h"
#include "PdfFixture.h"
#include "PictureAndTextFixture.h"
#include "Tools.h"
#include "model/DocumentWriter.h"
#include "model/ObjectWriting.h"
#include "model/PageOperations.h"
#include "model/TextPageObject.h"

namespace Kestrix::PDF::Testing {

using Folvex::Test::ToolOutput;

// simplified() turns line breaks and runs of blanks into single spaces, so text on two lines
// compares as "Lifted Added".
inline QString savedText(const QString& file) {
    return ToolOutput("mutool", {"draw", "-F", "txt", file, "1"}).simplified();
}

// The saved file's first page as drawn by mutool at 72 dots per inch.
inline QImage savedRendering(const QString& file, const QString& png) {
    // At this resolution one pixel is one point, so a page point (x, y) is found at pixel (x, page
    // height - y).
    ToolOutput("mutool", {"draw", "-r", "72", "-o", png, file, "1"});
    return QImage(png).convertToFormat(QImage::Format_RGB32);
}

// Pixels of two renders whose colours differ by more than a rounding step.
inline int differingPixels(const QImage& a, const QImage& b) {
    // Renders of different size have no matching pixels, so all of a's pixels count as differing.
    if (a.size() != b.size()) return a.width() * a.height();
    int differing = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            if (std::abs(qRed(p) - qRed(q)) > 8 || std::abs(qGreen(p) - qGreen(q)) > 8 ||
                std::abs(qBlue(p) - qBlue(q)) > 8)
                ++differing;
        }
    return differing;
}

// The text mutool reads in each font of the first page: font name and size, then the
// characters shown in it without spaces, in page order.
inline QStringList textByFont(const QString& file) {
    const QString xml = ToolOutput("mutool", {"draw", "-F", "stext", "-o", "-", file, "1"});
    QStringList runs;
    QString current;
    for (const QString& line : xml.split('\n')) {
        if (line.startsWith("<font ")) {
            if (!current.isEmpty()) runs << current;
            const QRegularExpressionMatch m =
                QRegularExpression("name=\"([^\"]*)\" size=\"([^\"]*)\"").match(line);
            // The header opens a new run; the characters that follow are appended until the next
            // font line stores it.
            current = m.captured(1) + " " + m.captured(2) + ": ";
        } else if (line.startsWith("<char ")) {
            const QString c = QRegularExpression(" c=\"([^\"]*)\"").match(line).captured(1);
            if (c != " ") current += c;
        }
    }
    if (!current.isEmpty()) runs << current;
    return runs;
}

inline bool isRed(QRgb colour) {
    return qRed(colour) > 240 && qGreen(colour) < 16 && qBlue(colour) < 16;
}

inline bool isWhite(QRgb colour) {
    return qRed(colour) > 240 && qGreen(colour) > 240 && qBlue(colour) > 240;
}

// The limit is absolute and applies to each entry, offsets included, so it suits values in points.
inline bool nearlyEqual(const QMatrix& a, const QMatrix& b) {
    const double pairs[][2] = {{a.m11(), b.m11()}, {a.m12(), b.m12()}, {a.m21(), b.m21()},
                               {a.m22(), b.m22()}, {a.dx(), b.dx()},   {a.dy(), b.dy()}};
    for (const auto& pair : pairs)
        if (std::abs(pair[0] - pair[1]) > 1e-6) return false;
    return true;
}

class PageObjectsBridge : public PagesModelBridge {
protected:
    void SetUp() override {
        PagesModelBridge::SetUp();
        pictureFile = dir.filePath("picture-and-text.pdf");
        writePictureAndText(pictureFile);
        pictureId = open(pictureFile);
        // A failure here ends SetUp before the model exists, and GoogleTest then skips the test
        // body.
        ASSERT_GE(pictureId, 0);
        model = makeModel(pictureId);
    }

    // The view point of a page-space point on the first page.
    QPointF view(double x, double y) {
        return model->GetPageData(0).GetTransformer().PdfToGui(QPointF(x, y));
    }

    QImage render() {
        return hub->GeneratePageImage(pictureId, 0, 595, 842)
            .get()
            .convertToFormat(QImage::Format_RGB32);
    }

    // The id is an index into the page's object list and is not range-checked, so a -1 from a
    // failed lift must be ruled out first.
    std::shared_ptr<PageObject> object(int id) {
        return model->GetPageData(0).GetPageObjects()[static_cast<std::size_t>(id)];
    }

    QString saveAs(const QString& name) {
        const QString file = dir.filePath(name);
        EXPECT_TRUE(savedAs(*model, file));
        return file;
    }

    QString pictureFile;
    std::int64_t pictureId = -1;
    std::unique_ptr<PagesModel> model;
};

}  // namespace Kestrix::PDF::Testing
