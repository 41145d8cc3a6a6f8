#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPainter>
#include <QQuickWindow>
#include <QSignalSpy>

#include "HighlightGeometry.h"
#include "PageItem.h"
#include "PageListItem.h"
#include "TextHighlightItem.h"
#include "model/HighlightTextPageObject.h"

using namespace Kestrix::PDF;
using namespace Kestrix::PDF::QML;

namespace {

class FakeText : public Pdfium::ITextObject {
public:
    explicit FakeText(std::vector<SymbolDesc> symbols) : m_symbols(std::move(symbols)) {}
    TransformMatrix GetMatrix() const override { return {}; }
    int GetSymbolCount() const override { return static_cast<int>(m_symbols.size()); }
    SymbolDesc GetSymbol(int index) const override { return m_symbols.at(index); }
    std::u16string GetText(int, int) const override { return {}; }
    std::vector<Pdfium::SearchResultInfo> Find(const std::u16string&, int) const override {
        return {};
    }

private:
    std::vector<SymbolDesc> m_symbols;
};

// Ten 10-point glyphs side by side on one line, from x = 100 on a 612 x 792 page.
std::shared_ptr<FakeText> lineOfText() {
    std::vector<SymbolDesc> symbols;
    for (int i = 0; i < 10; ++i) {
        const double left = 100 + 10 * i;
        symbols.push_back(SymbolDesc{i, 'a', left, 700, left, 710, left + 10, 700});
    }
    return std::make_shared<FakeText>(std::move(symbols));
}

struct PageFixture {
    std::vector<int> released;
    std::vector<int> renders;

    Page makePage(int index) {
        Page page(
            index, [this](int i) { renders.push_back(i); },
            [this](int i) { released.push_back(i); });
        page.SetTransformer(
            CoordinatesTransformer(Pdfium::IPage::Rotate0, QRectF(0, 0, 612, 792), 1.0, 1.0));
        auto search = std::make_shared<HighlightTextPageObject>(lineOfText(), PageObject::Parsed,
                                                                PageObject::SearchLayer);
        auto select = std::make_shared<HighlightTextPageObject>(lineOfText(), PageObject::Parsed,
                                                                PageObject::SelectionLayer);
        page.AddPageObject(std::move(search));
        page.AddPageObject(std::move(select));
        return page;
    }
};

HighlightTextPageObject& layer(Page& page, int id) {
    return static_cast<HighlightTextPageObject&>(*page.GetPageObjects().at(id));
}

void processQueued() {
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST(PageItem, CreatesOneLayerOverlayPerIdAndKeepsThemForTheSameIndex) {
    PageFixture fixture;
    Page page = fixture.makePage(3);
    PageItem item;
    QSignalSpy controls(&item, &PageItem::createControls);

    item.setPage(QVariant::fromValue(page));
    QQuickItem* search = item.overlayForId(0);
    QQuickItem* select = item.overlayForId(1);
    ASSERT_NE(search, nullptr);
    ASSERT_NE(select, nullptr);
    EXPECT_EQ(search->objectName(), "HighlightItem");
    EXPECT_EQ(select->objectName(), "SelectItem");
    EXPECT_EQ(item.overlayForId(2), nullptr);

    item.setPage(QVariant::fromValue(page));
    EXPECT_EQ(item.overlayForId(0), search);
    EXPECT_EQ(item.overlayForId(1), select);
    EXPECT_EQ(item.childItems().size(), 2);
    EXPECT_EQ(controls.count(), 2);
}

TEST(PageItem, AnotherPageReplacesOverlaysAndReleasesTheOldPage) {
    PageFixture fixture;
    PageItem item;
    item.setPage(QVariant::fromValue(fixture.makePage(3)));
    QPointer<QQuickItem> oldSearch = item.overlayForId(0);

    item.setPage(QVariant::fromValue(fixture.makePage(4)));
    // Out of the child list at once, deleted on the next turn.
    EXPECT_EQ(item.childItems().size(), 2);
    EXPECT_NE(item.overlayForId(0), oldSearch.data());
    EXPECT_EQ(fixture.released, std::vector<int>{3});
    processQueued();
    EXPECT_TRUE(oldSearch.isNull());
}

TEST(PageItem, RemovedObjectsOverlayIsHidden) {
    PageFixture fixture;
    Page page = fixture.makePage(0);
    PageItem item;
    item.setPage(QVariant::fromValue(page));
    EXPECT_TRUE(item.overlayForId(0)->isVisible());

    // The overlay may miss the object's change; the next page write hides it.
    page.GetPageObjects()[0]->Remove();
    item.setPage(QVariant::fromValue(page));
    EXPECT_FALSE(item.overlayForId(0)->isVisible());
    EXPECT_TRUE(item.overlayForId(1)->isVisible());
}

TEST(PageItem, FollowsThePageSizeAndIgnoresAnInvalidPage) {
    struct Case {
        QSize size;
        QSizeF expected;
        int emitted;
    };
    const Case cases[] = {
        {{300, 400}, {300, 400}, 1},
        {{595, 842}, {595, 842}, 0},
        {{0, 0}, {595, 842}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size.width());
        PageFixture fixture;
        Page page = fixture.makePage(1);
        PageItem item;
        item.setSize(QSizeF(595, 842));
        item.setPage(QVariant::fromValue(page));
        QSignalSpy resized(&item, &PageItem::sizeChanged);
        page.SetPageSize(c.size);
        processQueued();
        EXPECT_EQ(item.size(), c.expected);
        EXPECT_EQ(resized.count(), c.emitted);
    }

    PageFixture fixture;
    Page page = fixture.makePage(1);
    PageItem item;
    item.setSize(QSizeF(595, 842));
    item.setPage(QVariant::fromValue(page));
    item.setPage(QVariant::fromValue(Page()));
    page.SetPageSize(QSize(100, 100));
    processQueued();
    EXPECT_EQ(item.size(), QSizeF(595, 842));
}

TEST(HighlightGeometry, RangesPaintTheirSymbolBoxesClampedToTheList) {
    struct Case {
        const char* name;
        std::pair<int, int> range;
        int current;
        int quads;
        double firstLeft;
        QColor colour;
    };
    const Case cases[] = {
        {"ordered", {3, 7}, -1, 5, 130, kSearchHitColour},
        {"reversed equals ordered", {7, 3}, -1, 5, 130, kSearchHitColour},
        {"current hit", {3, 7}, 0, 5, 130, kCurrentHitColour},
        {"beyond the list is clamped", {8, 500}, -1, 2, 180, kSearchHitColour},
        {"before the list is clamped", {-5, 1}, -1, 2, 100, kSearchHitColour},
    };
    const CoordinatesTransformer transformer(Pdfium::IPage::Rotate0, QRectF(0, 0, 612, 792), 1.0,
                                             1.0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HighlightTextPageObject layer(lineOfText(), PageObject::Parsed, PageObject::SearchLayer);
        layer.AddHighlight(c.range.first, c.range.second);
        if (c.current != -1) layer.SetCurrentSearchResult(c.current);
        const auto quads =
            BuildHighlightQuads(layer, transformer.getPdfToGuiMatrix(), kSearchHitColour);
        ASSERT_EQ(quads.size(), static_cast<std::size_t>(c.quads));
        const QRectF box = quads.front().transform.mapRect(QRectF(0, 0, 1, 1));
        EXPECT_NEAR(box.left(), c.firstLeft, 1e-9);
        EXPECT_NEAR(box.top(), 792 - 710, 1e-9);
        EXPECT_NEAR(box.height(), 10, 1e-9);
        EXPECT_EQ(quads.front().colour, c.colour);
    }

    HighlightTextPageObject empty(PageObject::Parsed, PageObject::SearchLayer);
    empty.AddHighlight(0, 4);
    EXPECT_TRUE(
        BuildHighlightQuads(empty, transformer.getPdfToGuiMatrix(), kSearchHitColour).empty());
}

TEST(PagePainting, HighlightsAreDrawnOverTheWhitePage) {
    PageFixture fixture;
    Page page = fixture.makePage(0);
    layer(page, 1).AddHighlight(0, 1);
    PageItem item;
    item.setSize(QSizeF(612, 792));
    item.setPage(QVariant::fromValue(page));

    // The page, then its selection layer over it, as the scene graph composes them.
    QImage shot(612, 792, QImage::Format_ARGB32_Premultiplied);
    shot.fill(Qt::black);
    QPainter painter(&shot);
    item.paint(&painter);
    QImage layerImage(612, 792, QImage::Format_ARGB32_Premultiplied);
    layerImage.fill(Qt::transparent);
    {
        QPainter layerPainter(&layerImage);
        qobject_cast<QQuickPaintedItem*>(item.overlayForId(1))->paint(&layerPainter);
    }
    painter.drawImage(0, 0, layerImage);
    painter.end();

    EXPECT_EQ(shot.pixelColor(300, 400), QColor(Qt::white)) << "no image yet paints white";
    // Inside the first two glyphs (x 100..120, view y 82..92): the selection colour over white.
    const QColor inside = shot.pixelColor(110, 87);
    EXPECT_LT(inside.red(), 200);
    EXPECT_GT(inside.blue(), 240);
    EXPECT_EQ(shot.pixelColor(125, 87), QColor(Qt::white));
    EXPECT_EQ(shot.pixelColor(110, 95), QColor(Qt::white));
}

TEST(PageListItem, HoldsItsThumbnailActiveWhileItShowsIt) {
    std::vector<int> released;
    UI::Preview preview(
        7, [](int) {}, [&released](int i) { released.push_back(i); });
    preview.SetSize(QSize(116, 150));
    {
        PageListItem item;
        QSignalSpy images(&item, &PageListItem::imageChanged);
        item.setPreview(QVariant::fromValue(preview));
        EXPECT_EQ(item.size(), QSizeF(116, 150));
        EXPECT_FALSE(item.haveValidImage());
        EXPECT_EQ(images.count(), 0);

        QImage image(116, 150, QImage::Format_ARGB32);
        image.fill(Qt::red);
        preview.SetImage(image);
        processQueued();
        EXPECT_EQ(images.count(), 1);
        EXPECT_TRUE(item.haveValidImage());

        // The same handle again is not deactivated.
        item.setPreview(QVariant::fromValue(preview));
        EXPECT_TRUE(released.empty());
        EXPECT_EQ(images.count(), 2);
    }
    EXPECT_EQ(released, std::vector<int>{7});
}

}  // namespace
