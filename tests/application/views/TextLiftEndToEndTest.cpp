// Runs the whole program on a typeset page, clicks a line of text in edit mode, clicks
// beside the page text to finish, saves, and reads the file back with mutool: the click lifted
// that one line, and the saved page looks and reads exactly as before.
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QQmlContext>
#include <QQmlProperty>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include "ProgramUnderTest.h"
#include "Tools.h"
#include "UserInput.h"

namespace {

using namespace ProgramUnderTest;

// pdfTeX's page: subset Type 1 fonts, ligatures, kerned TJ arrays, and ' and ".
const char kTypesetPage[] = FOLVEX_TYPESET_PAGE;

QString g_document;
// The line clicked: its first glyph's origin in points (y down from the page top), its text.
QPointF g_lineStart;
double g_lineSize = 0;
double g_pageWidthPoints = 0;

struct Outcome {
    QString liftedText;
    bool textControlSelected = false;
    bool savedClean = false;
    bool gaveUp = false;
};
Outcome g_outcome;

QString Mutool(const QStringList& arguments) {
    return Folvex::Test::ToolOutput("mutool", arguments);
}

// An attribute of mutool's XML with its character references resolved.
QString Attribute(const QString& line, const QString& name) {
    QString value = QRegularExpression(" " + name + "=\"([^\"]*)\"").match(line).captured(1);
    const QRegularExpression reference("&#x([0-9a-fA-F]+);");
    for (QRegularExpressionMatch m = reference.match(value); m.hasMatch();
         m = reference.match(value)) {
        const char32_t code = m.captured(1).toUInt(nullptr, 16);
        value.replace(m.capturedStart(), m.capturedLength(), QString::fromUcs4(&code, 1));
    }
    return value.replace("&quot;", "\"")
        .replace("&lt;", "<")
        .replace("&gt;", ">")
        .replace("&amp;", "&");
}

// The text of the first page per font (name and size), spaces left out, as mutool reads it,
// sorted: written-back text is drawn after the rest of the page.
QStringList TextByFont(const QString& pdf) {
    QStringList runs;
    for (const QString& line : Mutool({"draw", "-F", "stext", "-o", "-", pdf, "1"}).split('\n')) {
        if (line.startsWith("<font "))
            runs << Attribute(line, "name") + " " + Attribute(line, "size") + ": ";
        else if (line.startsWith("<char ") && Attribute(line, "c") != " " && !runs.isEmpty())
            runs.last() += Attribute(line, "c");
    }
    runs.sort();
    return runs;
}

// The first long body line of the first page: its first glyph's origin, its font size and its
// text.
QString PickLine(const QString& pdf) {
    QString best;
    QString text;
    QPointF start;
    double size = 0;
    for (const QString& line : Mutool({"draw", "-F", "stext", "-o", "-", pdf, "1"}).split('\n')) {
        if (line.startsWith("<page ")) g_pageWidthPoints = Attribute(line, "width").toDouble();
        if (line.startsWith("<line ")) text.clear();
        if (line.startsWith("<font ")) size = Attribute(line, "size").toDouble();
        if (line.startsWith("<char ")) {
            if (text.isEmpty())
                start = QPointF(Attribute(line, "x").toDouble(), Attribute(line, "y").toDouble());
            text += Attribute(line, "c");
        }
        if (line.startsWith("</line>") && best.isEmpty() && text.size() > 60) {
            best = text;
            g_lineStart = start;
            g_lineSize = size;
        }
    }
    return best;
}

QImage Rendering(const QString& pdf, const QString& png) {
    Mutool({"draw", "-r", "72", "-o", png, pdf, "1"});
    return QImage(png).convertToFormat(QImage::Format_RGB32);
}

class Driver : public QObject {
public:
    Driver()
        : m_driver({[this] { return findPage(); }, [this] { return clickLine(); },
                    [this] { return readLifted(); }, [this] { return clickBeside(); },
                    [this] { return save(); }, [this] { return saved(); }},
                   &g_outcome.gaveUp, 60000) {}

private:
    bool findPage() {
        QQuickItem* list = FindPagesList();
        m_page = list ? PageItemAt(list, 0) : nullptr;
        if (!PageSized(m_page)) return false;
        m_view = EnclosingPageView(list);
        m_model = m_view ? ModelOf(m_view) : nullptr;
        m_root = RootLayoutOf(m_view);
        if (!m_model || !m_root) return false;
        m_root->setProperty("isEdit", true);
        return true;
    }

    QPoint onPage(double x, double y) const {
        const double perPoint = m_page->width() / g_pageWidthPoints;
        return m_page->mapToScene(QPointF(x * perPoint, y * perPoint)).toPoint();
    }

    // How much of the page shows at once depends on the window's layout: the wheel brings the
    // line into view first. Points are the page's only while the item has its page's size (the
    // fit to the width may still change it).
    bool clickLine() {
        if (!PageSized(m_page)) return false;
        const QPoint at =
            onPage(g_lineStart.x() + 0.3 * g_lineSize, g_lineStart.y() - 0.25 * g_lineSize);
        if (!QRect(QPoint(), m_page->window()->size()).contains(at)) {
            UserInput::WheelAt(m_page, QPointF(m_page->width() / 2, 10), -1, Qt::NoModifier);
            return false;
        }
        QTest::mouseClick(m_page->window(), Qt::LeftButton, {}, at);
        return true;
    }

    bool readLifted() {
        QQuickItem* textControl = SelectedObjectControl(m_view);
        if (!textControl) return false;
        g_outcome.textControlSelected = textControl->objectName() == "textPageObjectControl";
        const QList<QQuickItem*> inputs = ItemsNamed("StyledText");
        if (!inputs.isEmpty()) g_outcome.liftedText = inputs.first()->property("text").toString();
        SaveShot(m_page->window(), "lifted.png");
        return true;
    }

    // The page's top margin holds no text: a click there ends the editing.
    bool clickBeside() {
        QTest::mouseClick(m_page->window(), Qt::LeftButton, {}, onPage(g_pageWidthPoints / 2, 8));
        return true;
    }

    bool save() {
        ApplyAndSave(m_view);
        return true;
    }

    bool saved() {
        g_outcome.savedClean = !IsFileChanged(RegistryOf(m_view), g_document);
        return g_outcome.savedClean;
    }

    StepDriver m_driver;
    QQuickItem* m_page = nullptr;
    QQuickItem* m_view = nullptr;
    QQuickItem* m_root = nullptr;
    QObject* m_model = nullptr;
};

}  // namespace

TEST(TextLiftEndToEnd, AClickLiftsOneLineAndWritingItBackChangesNothing) {
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    g_document = home.filePath("typeset.pdf");
    const QString original = home.filePath("original.pdf");
    ASSERT_TRUE(QFile::copy(kTypesetPage, g_document));
    ASSERT_TRUE(QFile::copy(kTypesetPage, original));
    // Copies keep the source's permissions; the program must be able to save over its copy.
    QFile(g_document).setPermissions(QFile::permissions(g_document) | QFile::WriteOwner);
    const QString line = PickLine(original);
    ASSERT_GT(line.size(), 20);

    EXPECT_EQ(RunProgram(home, {g_document}, StartDriverOf<Driver>), 0);

    ASSERT_FALSE(g_outcome.gaveUp);
    EXPECT_TRUE(g_outcome.textControlSelected);
    EXPECT_EQ(g_outcome.liftedText.toStdString(), line.toStdString());
    EXPECT_TRUE(g_outcome.savedClean);
    EXPECT_EQ(TextByFont(g_document).join('\n').toStdString(),
              TextByFont(original).join('\n').toStdString());
    EXPECT_EQ(Rendering(g_document, home.filePath("saved.png")),
              Rendering(original, home.filePath("original.png")));
}
