/*
 * Checks the item laid over a text object on a page: where it sits, how it takes focus and edits,
 * and how wide its text appears. Most tests build a fixture that ties a TextPageObject, a
 * CoordinatesTransformer and a TextTransformItem together, then act on the overlay or its inner
 * input. Edits go in through the input's text and are read back from the object, which shows that
 * the two stay connected. The width test makes its own objects for several sizes and zooms, and
 * the last test covers construction with null arguments.
 */
#include <gtest/gtest.h>

#include <QFontMetricsF>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlListReference>
#include <QQmlPropertyMap>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <memory>

#include "TextTransformItem.h"

// The resource initializer must be declared at global scope.
static void LoadQmlResources() {
    // Resources linked in from a static library are not registered by themselves, so this must run
    // before QML is loaded from them.
    Q_INIT_RESOURCE(folvexqml);
}

using namespace Kestrix::PDF;
using namespace Kestrix::PDF::QML;

namespace {

// A text object with its origin at (100, 700) of an upright 612 x 792 page, its overlay hosted
// in a shown window so that the input can take the focus.
struct TextOverlayFixture {
    TextOverlayFixture()
        : transformer(Pdfium::IPage::Rotate0, QRectF(0, 0, 612, 792), 1.0, 1.0),
          object(QMatrix(1, 0, 0, 1, 100, 700), "Hello", "DejaVu Sans", "", 12, Qt::black,
                 PageObject::New) {
        LoadQmlResources();
        QQmlComponent component(&engine);
        component.setData("import QtQuick 2.15\nItem { width: 612; height: 792 }", QUrl());
        page.reset(qobject_cast<QQuickItem*>(component.create()));
        // This sets only the visual parent; the unique_ptr still owns the item.
        page->setParentItem(window.contentItem());
        window.show();
        overlay = std::make_unique<TextTransformItem>(&object, &transformer, page.get());
        input = overlay->findChild<QQuickItem*>("StyledText");
    }

    // The order matters: members are destroyed from last to first, so the overlay goes before the
    // object, transformer and page it was given, and the engine goes last.
    QQmlEngine engine;
    QQuickWindow window;
    std::unique_ptr<QQuickItem> page;
    CoordinatesTransformer transformer;
    TextPageObject object;
    std::unique_ptr<TextTransformItem> overlay;
    // Found among the overlay's children and owned there; null if no child has that name.
    QQuickItem* input = nullptr;
};

}  // namespace

TEST(TextOverlay, InputShowsTheTextLeftOfTheOriginByItsPadding) {
    TextOverlayFixture f;
    ASSERT_NE(f.input, nullptr);
    EXPECT_EQ(f.overlay->objectName(), "TextTransformItem");
    EXPECT_EQ(f.input->property("text").toString(), "Hello");
    // At scale 1 the origin's x of 100 points is 100 units, and the input's padding of 6 moves the
    // overlay left to 94.
    EXPECT_DOUBLE_EQ(f.overlay->x(), 100 - 6);
    // PDF y runs upwards, so the baseline lies 792 - 700 = 92 below the page top, and the overlay
    // must start above it to hold the letters.
    EXPECT_LT(f.overlay->y(), 792 - 700);
}

TEST(TextOverlay, ClickAtTheOriginActivatesWithoutMovingTheCursorAndTypingReachesTheObject) {
    TextOverlayFixture f;
    // The cursor is put at 2, away from both ends of the text, so that a click that moved it would
    // show.
    f.input->setProperty("cursorPosition", 2);
    f.overlay->clicked(QPoint(0, 0));
    EXPECT_TRUE(f.overlay->isFocused());
    EXPECT_EQ(f.input->property("cursorPosition").toInt(), 2);
    f.input->setProperty("text", "Bye");
    EXPECT_EQ(f.object.GetText(), "Bye");
    f.overlay->deselected();
    EXPECT_FALSE(f.overlay->isFocused());
}

// A right click in the input opens its edit menu; a cut from there reaches the object even
// though the input does not hold the focus while the menu is open.
TEST(TextOverlay, RightClickOpensTheEditMenuWhoseCutReachesTheObject) {
    TextOverlayFixture f;
    QQmlPropertyMap localization;
    localization.insert("localeChanged", QString());
    f.engine.rootContext()->setContextProperty("localizationController", &localization);
    // The click below goes through the window, so the window has to be on screen first.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f.window));
    // Selects "Hel", so the cut must leave "lo".
    QMetaObject::invokeMethod(f.input, "select", Q_ARG(int, 0), Q_ARG(int, 3));
    const QPointF inside =
        f.input->mapToScene(QPointF(f.input->width() / 2, f.input->height() / 2));
    QTest::mouseClick(&f.window, Qt::RightButton, Qt::NoModifier, inside.toPoint());
    auto* menu = f.input->findChild<QObject*>("textInputContextMenu");
    ASSERT_NE(menu, nullptr);
    QQmlListReference items(menu, "items");
    ASSERT_EQ(items.count(), 3);
    // The second of the three entries is the cut.
    QMetaObject::invokeMethod(items.at(1), "trigger");
    EXPECT_EQ(f.object.GetText(), "lo");
    // Deleted while the input and the localization map still exist; a deleted child also leaves
    // its parent, so the input will not delete it again.
    delete menu;
}

TEST(TextOverlay, RotateAndScaleLeaveTheObjectAndRemoveHidesForGood) {
    TextOverlayFixture f;
    const QMatrix before = f.object.GetTransform();
    f.overlay->rotateObj(90);
    f.overlay->scaleObj(2, 2);
    EXPECT_EQ(f.object.GetTransform(), before);
    f.overlay->remove();
    EXPECT_FALSE(f.overlay->isVisible());
    // A change of the object would normally be a reason to update the overlay; after remove it
    // must not bring it back.
    emit f.object.objectChanged();
    EXPECT_FALSE(f.overlay->isVisible());
}

// Fonts come in whole pixel sizes; the overlay still spans the text as wide as the page shows it.
TEST(TextOverlay, TheTextIsAsWideAsThePageShowsIt) {
    TextOverlayFixture f;
    const struct {
        double points;
        double perPoint;
        double zoom;
    } cases[] = {{9.6, 1.0, 1.0}, {9.96, 96.0 / 72, 1.0}, {17.28, 96.0 / 72, 2.5}};
    for (const auto& c : cases) {
        CoordinatesTransformer transformer(Pdfium::IPage::Rotate0, QRectF(0, 0, 612, 792), c.zoom,
                                           c.perPoint);
        TextPageObject object(QMatrix(1, 0, 0, 1, 100, 700), "Overlays stay as wide as text",
                              "DejaVu Sans", "", c.points, Qt::black, PageObject::New);
        TextTransformItem overlay(&object, &transformer, f.page.get());
        auto* input = overlay.findChild<QQuickItem*>("StyledText");
        ASSERT_NE(input, nullptr);
        QFont large = object.GetFont();
        // Measuring at 1000 pixels makes rounding negligible; the advance is then scaled down to
        // the exact size.
        large.setPixelSize(1000);
        const double wanted = QFontMetricsF(large).horizontalAdvance(object.GetText()) / 1000 *
                              c.points * c.perPoint * c.zoom;
        // contentWidth is the width at the font's whole pixel size, and textScaleX stretches it to
        // the wanted width.
        const double shown =
            input->property("contentWidth").toDouble() * input->property("textScaleX").toDouble();
        EXPECT_NEAR(shown / wanted, 1, 0.015) << c.points << " pt";
    }
}

TEST(TextOverlay, RejectsAMissingObjectOrTransformer) {
    TextPageObject object(QMatrix(), "", "DejaVu Sans", "", 12, Qt::black, PageObject::New);
    CoordinatesTransformer transformer(Pdfium::IPage::Rotate0, QRectF(0, 0, 612, 792), 1, 1);
    // The first two calls each leave out one argument and pass a valid other one, so each null is
    // tested alone.
    EXPECT_THROW(TextTransformItem(nullptr, &transformer, nullptr), std::logic_error);
    EXPECT_THROW(TextTransformItem(&object, nullptr, nullptr), std::logic_error);
    EXPECT_THROW(TextTransformItem(nullptr), std::logic_error);
}
