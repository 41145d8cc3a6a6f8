// Runs the whole program on one document, adds a picture in edit mode and drags it with the
// mouse, adds a text and types into it, saves the document and reads both back from the file.
#include <gtest/gtest.h>

#include <QColor>
#include <QGuiApplication>
#include <QImage>
#include <QQmlContext>
#include <QQmlProperty>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include "ProgramUnderTest.h"
#include "Tools.h"

namespace {

using namespace ProgramUnderTest;

// Set by the test before RunProgram starts, since Driver's constructor takes no arguments through
// which the two paths could reach it.
QString g_document;
QString g_picture;

// Driver fills this in while the program runs, and the test reads it once RunProgram has returned.
// The defaults of the flags for things that ought to happen are false, so a skipped step fails its
// expectation.
struct Outcome {
    QPointF pressedAt;
    // In the coordinates of the overlay's parent, not of the window, so scrolling counts as
    // movement over the page.
    QPointF overlayMoved;
    // Lower-left corner of the dragged picture in page points, from its overlay.
    QPointF expectedCorner;
    QSizeF expectedSize;
    bool selectedAfterDrag = false;
    bool dragCursorOnHover = false;
    bool textControlSelected = false;
    bool typing = false;
    bool savedClean = false;
    bool gaveUp = false;
};
Outcome g_outcome;

// The A4 pages of WriteNumberedPages.
constexpr double kPageHeightPoints = 842;

// Walks through the steps in the order given to StepDriver. A step returns false while what it
// needs is not there yet. Steps that cannot do their work still return true, and the gap shows up
// later in g_outcome.
class Driver : public QObject {
public:
    Driver()
        : m_driver({[this] { return findPage(); }, [this] { return addPicture(); },
                    [this] { return drag(); }, [this] { return addText(); },
                    [this] { return typeText(); }, [this] { return save(); },
                    [this] { return saved(); }},
                   &g_outcome.gaveUp, 60000) {}

private:
    // Later steps use m_page, m_view, m_model and m_root without checking them, which holds
    // because this step succeeds only with a sized page, a model and a root, and a model is looked
    // up only when there is a view.
    bool findPage() {
        QQuickItem* list = FindPagesList();
        m_page = list ? PageItemAt(list, 0) : nullptr;
        if (!PageSized(m_page)) return false;
        m_view = EnclosingPageView(list);
        m_model = m_view ? ModelOf(m_view) : nullptr;
        m_root = RootLayoutOf(m_view);
        return m_model && m_root;
    }

    bool addPicture() {
        m_root->setProperty("isEdit", true);
        // Stays -1 if the call fails, and then no control is created.
        int id = -1;
        QMetaObject::invokeMethod(m_model, "addImage", Q_RETURN_ARG(int, id), Q_ARG(int, 0),
                                  Q_ARG(QUrl, QUrl::fromLocalFile(g_picture)), Q_ARG(double, 200.0),
                                  Q_ARG(double, 200.0));
        if (id == -1) return true;
        QVariant control;
        QMetaObject::invokeMethod(
            m_view, "createImageControlComponent", Q_RETURN_ARG(QVariant, control),
            Q_ARG(QVariant, QVariant::fromValue<QObject*>(m_page)), Q_ARG(QVariant, id));
        // Null unless the returned variant holds a QQuickItem. drag() then records nothing, and
        // the cursor and selection expectations fail.
        m_control = qobject_cast<QQuickItem*>(control.value<QObject*>());
        if (m_control) QMetaObject::invokeMethod(m_control, "select");
        return true;
    }

    bool drag() {
        if (!m_control) return true;
        QQuickItem* overlay = m_control->parentItem();
        // Taken before the press, because the overlay's position changes during the drag.
        const QPointF before(overlay->x(), overlay->y());
        QWindow* window = m_page->window();
        const QPoint from =
            overlay->mapToScene(QPointF(overlay->width() / 2, overlay->height() / 2)).toPoint();
        g_outcome.pressedAt = from;
        // Starts one pixel away so that the next move really changes the position and the hover is
        // noticed.
        QTest::mouseMove(window, from - QPoint(1, 1));
        QTest::mouseMove(window, from);
        // Read before the button goes down, so it shows the cursor of hovering and not that of
        // dragging.
        g_outcome.dragCursorOnHover = QGuiApplication::overrideCursor() != nullptr;
        QTest::mousePress(window, Qt::LeftButton, {}, from);
        QTest::mouseMove(window, from + QPoint(20, 10));
        // The page scrolls 30 pixels under the held pointer: the picture goes along.
        QQuickItem* list = FindPagesList();
        // Raising contentY by 30 shifts the page up under the pointer, which is then 30 pixels
        // further down the page. The final offset is therefore (60, 40 + 30) = (60, 70).
        list->setProperty("contentY", list->property("contentY").toReal() + 30);
        QTest::mouseMove(window, from + QPoint(60, 40));
        QTest::mouseRelease(window, Qt::LeftButton, {}, from + QPoint(60, 40));
        g_outcome.overlayMoved = QPointF(overlay->x(), overlay->y()) - before;
        g_outcome.selectedAfterDrag = m_control->property("selected").toBool();
        // View pixels per page point, from the A4 width of 595 points: a page 1190 pixels wide
        // gives 2.
        const double perPoint = m_page->width() / 595.0;
        // Turns the overlay's bottom edge, measured down from the page top, into a height above
        // the page bottom. At 2 pixels per point, y 300 and height 200 give 842 - 500 / 2 = 592.
        g_outcome.expectedCorner =
            QPointF(overlay->x() / perPoint,
                    kPageHeightPoints - (overlay->y() + overlay->height()) / perPoint);
        g_outcome.expectedSize = QSizeF(overlay->width(), overlay->height()) / perPoint;
        SaveShot(window, "objui-image.png");
        return true;
    }

    bool addText() {
        // Argument types must match the invoked method's signature, so the numbers travel as
        // QVariant here, while the model's addImage takes int and double.
        QMetaObject::invokeMethod(m_view, "addTextObject", Q_ARG(QVariant, 0),
                                  Q_ARG(QVariant, 100.0), Q_ARG(QVariant, 500.0));
        return true;
    }

    bool typeText() {
        QWindow* window = m_page->window();
        // Keys go to the window, which hands them to the item with focus. No click comes first, so
        // the words arrive only if the new text took the focus by itself.
        for (const QChar c : QString("Typed words")) QTest::keyClick(window, c.toLatin1());
        QQuickItem* textControl = SelectedObjectControl(m_view);
        g_outcome.textControlSelected =
            textControl && textControl->objectName() == "textPageObjectControl";
        QVariant typing;
        QMetaObject::invokeMethod(m_view, "hasTextEditing", Q_RETURN_ARG(QVariant, typing));
        g_outcome.typing = typing.toBool();
        SaveShot(window, "objui-text.png");
        return true;
    }

    bool save() {
        ApplyAndSave(m_view);
        return true;
    }

    bool saved() {
        // Written on each attempt, so the last one counts. If the document never becomes
        // unchanged, this step never succeeds.
        g_outcome.savedClean = !IsFileChanged(RegistryOf(m_view), g_document);
        return g_outcome.savedClean;
    }

    StepDriver m_driver;
    QQuickItem* m_page = nullptr;
    QQuickItem* m_view = nullptr;
    QQuickItem* m_root = nullptr;
    QQuickItem* m_control = nullptr;
    QObject* m_model = nullptr;
};

}  // namespace

namespace {

// What mutool draws of the first page in this output format.
QString DrawFirstPage(const QString& pdf, const QString& format) {
    // The lone dash after -o sends the drawing to standard output instead of a file.
    return Folvex::Test::ToolOutput("mutool", {"draw", "-F", format, "-o", "-", pdf, "1"});
}

}  // namespace

TEST(ImageObjectEndToEnd, DraggedPictureAndTypedTextAreSaved) {
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    g_document = home.filePath("photo.pdf");
    g_picture = home.filePath("picture.png");
    WriteNumberedPages(g_document, 1);
    QImage picture(120, 80, QImage::Format_RGB32);
    picture.fill(QColor("#3070d0"));
    ASSERT_TRUE(picture.save(g_picture));

    EXPECT_EQ(RunProgram(home, {g_document}, StartDriverOf<Driver>), 0);

    // Stops here if the steps did not finish, as the values below would then be defaults or half
    // filled in.
    ASSERT_FALSE(g_outcome.gaveUp);
    EXPECT_TRUE(g_outcome.dragCursorOnHover);
    EXPECT_EQ(g_outcome.overlayMoved, QPointF(60, 70));
    EXPECT_TRUE(g_outcome.selectedAfterDrag);
    EXPECT_TRUE(g_outcome.savedClean);
    EXPECT_TRUE(g_outcome.textControlSelected);
    EXPECT_TRUE(g_outcome.typing);
    EXPECT_TRUE(DrawFirstPage(g_document, "txt").contains("Typed words"))
        << DrawFirstPage(g_document, "txt").toStdString();
    const std::vector<QTransform> placements = ImagePlacements(g_document);
    // Must hold before front() is used, and also shows that the drag left one picture and not a
    // second copy.
    ASSERT_EQ(placements.size(), 1u);
    // mutool reports device space at 72 dpi: y down from the page top, the image's top at dy.
    const QTransform& m = placements.front();
    EXPECT_NEAR(m.m11(), g_outcome.expectedSize.width(), 1.0);
    EXPECT_NEAR(m.m22(), g_outcome.expectedSize.height(), 1.0);
    EXPECT_NEAR(m.dx(), g_outcome.expectedCorner.x(), 1.0);
    // dy + m22 is the image's bottom edge measured from the page top, so subtracting it from the
    // page height gives the y-up corner that drag() computed. The tolerance is one point.
    EXPECT_NEAR(kPageHeightPoints - (m.dy() + m.m22()), g_outcome.expectedCorner.y(), 1.0);
}
