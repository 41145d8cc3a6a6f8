/*
 * Builds the small documents the registry tests work on and reads back the ones they save. Plain
 * pages are drawn through Qt's PDF writer, while documents that need exact boxes, links or
 * bookmarks are put together from hand-written PDF objects. Protected files are made by encrypting
 * a plain one, and page counts and widths are read by outside tools, so they do not depend on the
 * code under test. The writing helpers use fatal assertions, which end the helper but not the test
 * that called it.
 */
#include "Fixtures.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>

#include "PdfFixture.h"
#include "Tools.h"

namespace RegistryFixtures {

void WritePdf(const QString& path, int pages, QSizeF pagePoints) {
    QPdfWriter writer(path);
    // Size and margins are set before the painter starts, because starting it creates the first
    // page with the layout of that moment.
    writer.setPageSize(QPageSize(pagePoints, QPageSize::Point));
    writer.setPageMargins({});
    QPainter painter(&writer);
    for (int page = 0; page < pages; ++page) {
        // The first page already exists once the painter is active, so a new one is needed only
        // from the second on.
        if (page > 0) writer.newPage();
        // The rectangle is in the writer's own units, not points. At its default of 1200 per inch,
        // 100 units are 6 points.
        painter.fillRect(QRect(10, 10, 100, 100), Qt::black);
    }
}

void WritePagesOfWidths(const QString& path, int firstWidth, int pages) {
    QPdfWriter writer(path);
    writer.setPageMargins({});
    writer.setPageSize(QPageSize(QSizeF(firstWidth, 300), QPageSize::Point));
    QPainter painter(&writer);
    for (int page = 1; page < pages; ++page) {
        // A new size takes effect with the next page, so it must be set before that page is
        // started. A first width of 100 and 3 pages give 100, 101 and 102.
        writer.setPageSize(QPageSize(QSizeF(firstWidth + page, 300), QPageSize::Point));
        writer.newPage();
    }
}

void WriteNumberedPdf(const QString& path, int pages) {
    WritePagesOfWidths(path, 100, pages);
}

int PagesInFile(const QString& path) {
    return Folvex::Test::PdfPageCount(path.toStdString());
}

namespace {
// Objects numbered from 1 in list order, the first being the catalog.
void WriteObjects(const QString& path, const std::vector<std::string>& objects) {
    ASSERT_TRUE(Folvex::Test::WriteFile(path.toStdString(), Folvex::Test::PdfFile(objects)));
}
}  // namespace

// The box text goes into the page object as it stands, so the caller passes four numbers separated
// by spaces.
void WriteOnePagePdf(const QString& path, const QString& mediaBox) {
    WriteObjects(path,
                 {
                     "<< /Type /Catalog /Pages 2 0 R >>",
                     "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
                     "<< /Type /Page /Parent 2 0 R /MediaBox [" + mediaBox.toStdString() + "] >>",
                 });
}

void WriteManualPdf(const QString& path) {
    // Objects: 1 catalog, 2 page tree, 3-5 pages, 6-8 outline (root, First, Second), 9 Inner.
    const std::string names =
        "/Names << /Dests << /Names [(p2) [4 0 R /Fit] (p3) [5 0 R /XYZ 0 300 0]] >> >>";
    // The order of these links is the order in which the merge tests expect them to be listed:
    // page 3, page 3, page 2.
    const std::string links =
        "/Annots [<< /Type /Annot /Subtype /Link /Rect [0 0 50 50] /Dest [5 0 R /Fit] >> "
        "<< /Type /Annot /Subtype /Link /Rect [0 60 50 110] /Dest (p3) >> "
        "<< /Type /Annot /Subtype /Link /Rect [0 120 50 170] /A << /S /GoTo /D (p2) >> >>]";
    // The dictionary is left open so that the first page can add its links; each use below closes
    // it.
    const std::string page = "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 300] ";
    WriteObjects(path, {
                           "<< /Type /Catalog /Pages 2 0 R /Outlines 6 0 R " + names + " >>",
                           "<< /Type /Pages /Kids [3 0 R 4 0 R 5 0 R] /Count 3 >>",
                           page + links + " >>",
                           page + ">>",
                           page + ">>",
                           "<< /Type /Outlines /First 7 0 R /Last 8 0 R /Count 3 >>",
                           "<< /Title (First) /Parent 6 0 R /Next 8 0 R /Dest (p2) >>",
                           "<< /Title (Second) /Parent 6 0 R /Prev 7 0 R /First 9 0 R "
                           "/Last 9 0 R /Count 1 /Dest [5 0 R /Fit] >>",
                           "<< /Title (Inner) /Parent 8 0 R /Dest (p3) >>",
                       });
}

void ProtectPdf(const QString& plain, const QString& path, const QString& password) {
    // The owner password differs from the user password, "pw-owner" for "pw", so the two can be
    // told apart.
    ASSERT_TRUE(Folvex::Test::EncryptPdf(plain.toStdString(), path.toStdString(),
                                         password.toStdString(), password.toStdString() + "-owner"))
        << "qpdf could not encrypt the fixture";
}

void WriteEncryptedPdf(const QString& path, const QString& password) {
    // The plain file lies beside the target only while it is encrypted, and is then removed so
    // that the test's folder holds just the protected one.
    const QString plain = path + ".plain.pdf";
    WritePdf(plain);
    ProtectPdf(plain, path, password);
    QFile::remove(plain);
}

void WritePicture(const QString& path) {
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    ASSERT_TRUE(image.save(path));
}

QList<int> FilePageWidths(const QString& path) {
    const QString pages = Folvex::Test::ToolOutput("mutool", {"pages", path});
    const QRegularExpression mediaBox(R"re(<MediaBox l="([-\d.]+)" b="[-\d.]+" r="([-\d.]+)")re");
    QList<int> widths;
    auto boxes = mediaBox.globalMatch(pages);
    while (boxes.hasNext()) {
        const auto box = boxes.next();
        // The width is the right edge minus the left, so a box that does not start at 0 is
        // measured correctly too.
        widths << qRound(box.captured(2).toDouble() - box.captured(1).toDouble());
    }
    return widths;
}

void WriteBrokenPdf(const QString& path, BrokenKind kind) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    if (kind == BrokenKind::NoPageTree)
        file.write("%PDF-1.7\n1 0 obj << /Type /Catalog /Pages 9 0 R >> endobj\ntrailer <<>>\n");
    else {
        static const char garbage[] = "%PDF-1.4\n\0\1garbage\xff\xfe";
        // The length is passed because the data holds a zero byte, at which a write of a plain C
        // string would stop. The minus one leaves out the terminator the compiler adds.
        file.write(garbage, sizeof garbage - 1);
    }
}

}  // namespace RegistryFixtures
