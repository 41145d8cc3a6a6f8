// Runs the whole program on a form, clicks into its first field and moves between the fields
// with Tab and Shift+Tab, typing into each; the saved file shows what was typed where.
#include <gtest/gtest.h>

#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>

#include "PdfFixtures.h"
#include "ProgramUnderTest.h"

namespace {

using namespace ProgramUnderTest;

QString g_document;
bool g_gaveUp = false;
bool g_saved = false;

// Widgets are objects 6.. after the page (4) and its content (5); the read-only field lies
// between the other two in page order.
const std::vector<std::string> kFields = {
    "<< /Type /Annot /Subtype /Widget /FT /Tx /T (name) /Rect [50 700 250 730] /DA (/Helv 12 Tf 0 "
    "g) >>",
    "<< /Type /Annot /Subtype /Widget /FT /Tx /T (fixed) /Ff 1 /V (keep) /Rect [50 600 250 630] "
    "/DA (/Helv 12 Tf 0 g) >>",
    "<< /Type /Annot /Subtype /Widget /FT /Tx /T (code) /Rect [50 500 250 530] /DA (/Helv 12 Tf 0 "
    "g) >>",
};
constexpr double kPageHeightPoints = 792;

class Driver : public QObject {
public:
    Driver()
        : m_driver(
              {[this] { return findPage(); }, [this] { return clickName(); },
               [this] { return fillIn(); }, [this] { return save(); }, [this] { return saved(); }},
              &g_gaveUp, 60000) {}

private:
    // Laid out at the page's own size, as the user sees it before clicking. The view may make
    // its page items anew meanwhile, so the click looks for the one shown then.
    bool findPage() {
        QQuickItem* list = FindPagesList();
        m_page = list ? PageItemAt(list, 0) : nullptr;
        if (!PageSized(m_page)) return false;
        m_view = EnclosingPageView(list);
        return m_view != nullptr;
    }

    bool clickName() {
        if (!findPage()) return false;
        QWindow* window = m_page->window();
        const double perPoint = m_page->width() / 612.0;
        const QPoint name =
            m_page->mapToScene(QPointF(100 * perPoint, (kPageHeightPoints - 715) * perPoint))
                .toPoint();
        QTest::mouseMove(window, name);
        QTest::mouseClick(window, Qt::LeftButton, {}, name);
        return true;
    }

    // Typing starts once the clicked field has the focus, as a user sees its caret first.
    bool fillIn() {
        QQuickWindow* window = qobject_cast<QQuickWindow*>(m_page->window());
        QQuickItem* focused = window ? window->activeFocusItem() : nullptr;
        if (!focused || !focused->property("formPageIndex").isValid()) return false;
        QTest::keyClick(window, Qt::Key_A);
        QTest::keyClick(window, Qt::Key_Tab);
        QTest::keyClick(window, Qt::Key_B);
        // Shift+Tab arrives as Backtab, as the windowing system delivers it.
        QTest::keyClick(window, Qt::Key_Backtab, Qt::ShiftModifier);
        QTest::keyClick(window, Qt::Key_C);
        return true;
    }

    bool save() {
        QMetaObject::invokeMethod(RegistryOf(m_view), "saveCurrentDocument", Q_ARG(bool, false),
                                  Q_ARG(bool, false));
        return true;
    }

    bool saved() {
        g_saved = !IsFileChanged(RegistryOf(m_view), g_document);
        return g_saved;
    }

    StepDriver m_driver;
    QQuickItem* m_page = nullptr;
    QQuickItem* m_view = nullptr;
};

}  // namespace

TEST(FormKeysEndToEnd, TabAndShiftTabMoveBetweenTheFieldsAsTyped) {
    using namespace Kestrix::PDF::Pdfium::Test;
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    g_document = home.filePath("form.pdf");
    PageSpec page;
    page.annotationObjects = kFields;
    WriteFile(g_document.toStdString(),
              MakePdf({page}, "/AcroForm << /DA (/Helv 12 Tf 0 g) /Fields [6 0 R 7 0 R 8 0 R] >>"));

    EXPECT_EQ(RunProgram(home, {g_document}, StartDriverOf<Driver>), 0);

    ASSERT_FALSE(g_gaveUp);
    EXPECT_TRUE(g_saved);
    EXPECT_EQ(PageTextsWithMutool(g_document.toStdString()).at(0), "ac\nkeep\nb");
}
