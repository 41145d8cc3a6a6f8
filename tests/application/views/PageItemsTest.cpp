/*
 * Drives page and thumbnail items through the page handles they show and checks what follows:
 * overlays, size, signals, render requests, releases and, in rendered frames, pixels. A handle
 * given to an item shares its state with the test's own copy, so a change made through that copy
 * reaches the item, in part by queued events. That is why the tests run the event queue between a
 * change and its check. The fake text puts ten glyphs at known places, from which the expected
 * quads and pixel positions are worked out.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPainter>
#include <QQuickWindow>
#include <QSignalSpy>

#include "HighlightGeometry.h"
#include "PageItem.h"
#include "PageListItem.h"
#include "RenderedScene.h"
#include "TextHighlightItem.h"
#include "model/HighlightTextPageObject.h"
#include "model/PageSizeRules.h"

using namespace Kestrix::PDF;
using namespace Kestrix::PDF::QML;

namespace {

// Text with a fixed list of symbols and nothing else. GetText and Find come back empty, so
// highlights on it have to be given as symbol indices; a search would find nothing.
class FakeText : public Pdfium::ITextObject {
public:
    explicit FakeText(std::vector<SymbolDesc> symbols) : m_symbols(std::move(symbols)) {}
    TransformMatrix GetMatrix() const override { return {}; }
    int GetSymbolCount() const override { return static_cast<int>(m_symbols.size()); }
    // The checked access throws for an index outside the list, so a highlight range that reached
    // here unclamped would fail the test instead of reading stray memory.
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
        // Glyph i covers x from 100 + 10i to 110 + 10i: glyph 3 spans 130 to 140 and glyph 9 ends
        // at 200. The boxes touch without gaps, which the seam check in the painting test needs.
        const double left = 100 + 10 * i;
        symbols.push_back(SymbolDesc{i, 'a', left, 700, left, 710, left + 10, 700});
    }
    return std::make_shared<FakeText>(std::move(symbols));
}

// Makes pages whose callbacks log the page index into these two lists. The callbacks hold a
// pointer to the fixture, so it must outlive its pages and the items showing them; the tests
// declare it first so that it is destroyed last.
struct PageFixture {
    std::vector<int> released;
    std::vector<int> renders;

    Page makePage(int index) {
        Page page(
            index, [this](int i) { renders.push_back(i); },
            [this](int i) { released.push_back(i); });
        // Unrotated and at scale 1, a view pixel is one point and only the y axis flips: the
        // glyphs' y range 700 to 710 becomes 792 - 710 = 82 to 792 - 700 = 92 from the top.
        page.SetTransformer(
            CoordinatesTransformer(Pdfium::IPage::Rotate0, QRectF(0, 0, 612, 792), 1.0, 1.0));
        auto search = std::make_shared<HighlightTextPageObject>(lineOfText(), PageObject::Parsed,
                                                                PageObject::SearchLayer);
        auto select = std::make_shared<HighlightTextPageObject>(lineOfText(), PageObject::Parsed,
                                                                PageObject::SelectionLayer);
        // The order of adding sets the ids: the search layer becomes 0 and the selection layer 1.
        // The helper below and the overlay checks count on it.
        page.AddPageObject(std::move(search));
        page.AddPageObject(std::move(select));
        return page;
    }
};

// The cast is unchecked and holds because makePage adds objects of this one type. An id beyond the
// two layers throws.
HighlightTextPageObject& layer(Page& page, int id) {
    return static_cast<HighlightTextPageObject&>(*page.GetPageObjects().at(id));
}

// Without a running event loop, processEvents leaves deferred deletions waiting, so they are sent
// explicitly. Without the second call, items given to deleteLater would still exist when a test
// looks for them.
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

    // Writing the same page again must give back the very same overlay objects, hence the
    // comparison of pointers, while createControls is still emitted for each of the two writes.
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
    // A guarded pointer turns null when its object is deleted, which tells an overlay that was
    // merely taken out of the child list from one that is gone. As the old overlay is still alive
    // at the comparison below, the new one cannot have reused its address.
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
    // The item starts at 595 x 842. A new size is taken with one signal although width and height
    // both change, an equal size gives no signal, and an empty size leaves the item as it was but
    // still signals once.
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
        // The spy starts after the first size and page are set, so it counts just what SetPageSize
        // causes.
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
    // An invalid page cuts the tie to the former one: the 100 x 100 set on that page afterwards
    // must not reach the item, which keeps its size.
    item.setPage(QVariant::fromValue(Page()));
    page.SetPageSize(QSize(100, 100));
    processQueued();
    EXPECT_EQ(item.size(), QSizeF(595, 842));
}

// A list re-creating its delegates shows a page in a new item before the old one goes: the new
// item takes the size the page has already, and the old one going leaves it the page's image and
// its renders.
TEST(PageItem, ANewItemOnAShownPageTakesItsSizeAndKeepsItWhenTheOldItemGoes) {
    PageFixture fixture;
    Page page = fixture.makePage(2);
    // Held by pointer so that it can be destroyed halfway, while the new item still shows the same
    // page.
    auto old = std::make_unique<PageItem>();
    old->setPage(QVariant::fromValue(page));
    page.SetPageSize(QSize(300, 400));
    QImage image(30, 40, QImage::Format_ARGB32);
    image.fill(Qt::blue);
    page.SetStaticsImage(image);
    processQueued();

    PageItem fresh;
    fresh.setSize(QSizeF(595, 842));
    fresh.setPage(QVariant::fromValue(page));
    processQueued();
    EXPECT_EQ(fresh.size(), QSizeF(300, 400));

    old.reset();
    processQueued();
    EXPECT_TRUE(fixture.released.empty());
    EXPECT_FALSE(page.GetStaticsImage().isNull());
    // Forgets the requests made so far, so that the list then holds just the one caused by marking
    // the image invalid.
    fixture.renders.clear();
    page.MarkImageAsInvalid();
    EXPECT_EQ(fixture.renders, std::vector<int>{2}) << "still shown: renders are asked for";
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
    // Both ends of a range count, so 3 to 7 gives five quads, the first at 100 + 3 * 10 = 130.
    // With ten symbols, 8 to 500 shrinks to 8 and 9, starting at 180, and -5 to 1 shrinks to 0 and
    // 1, starting at 100.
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
        // A quad is stored as a transform of the unit square, so mapping that square gives the
        // painted box.
        const QRectF box = quads.front().transform.mapRect(QRectF(0, 0, 1, 1));
        EXPECT_NEAR(box.left(), c.firstLeft, 1e-9);
        EXPECT_NEAR(box.top(), 792 - 710, 1e-9);
        EXPECT_NEAR(box.height(), 10, 1e-9);
        EXPECT_EQ(quads.front().colour, c.colour);
    }

    // A layer made without text has no symbols to paint, so its range must yield no quads rather
    // than fail.
    HighlightTextPageObject empty(PageObject::Parsed, PageObject::SearchLayer);
    empty.AddHighlight(0, 4);
    EXPECT_TRUE(
        BuildHighlightQuads(empty, transformer.getPdfToGuiMatrix(), kSearchHitColour).empty());
}

// A page item at the top-left corner of a rendered scene.
struct ShownPage {
    RenderedScene scene;
    // The scene's root owns the item. The scene has to be declared above it, since members are
    // initialised in that order and the root must exist here.
    PageItem* item = new PageItem(scene.root());

    ShownPage(const Page& page, const QSizeF& size) {
        item->setSize(size);
        item->setPage(QVariant::fromValue(page));
        processQueued();
    }
    QImage shot() { return scene.shot(); }
};

QImage filled(const QSize& size, const QColor& colour) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

TEST(PagePainting, HighlightsAreDrawnOverTheWhitePage) {
    PageFixture fixture;
    Page page = fixture.makePage(0);
    layer(page, 1).AddHighlight(0, 1);
    // Glyph 5 covers x 150 to 160, so the search hit is sampled at 155, well apart from the
    // selection that ends at 120.
    layer(page, 0).AddHighlight(5, 5);
    ShownPage shown(page, QSizeF(612, 792));
    const QImage shot = shown.shot();

    EXPECT_EQ(shot.pixelColor(300, 200), QColor(Qt::white)) << "no image yet paints white";
    // Inside the first two glyphs (x 100..120, view y 82..92): the selection colour over white.
    const QColor inside = shot.pixelColor(110, 87);
    EXPECT_LT(inside.red(), 200);
    EXPECT_GT(inside.blue(), 240);
    // Glyph boxes that touch are one fill: no darker seam where they meet.
    EXPECT_EQ(shot.pixelColor(110, 87), shot.pixelColor(100, 87));
    EXPECT_EQ(shot.pixelColor(125, 87), QColor(Qt::white));
    EXPECT_EQ(shot.pixelColor(110, 95), QColor(Qt::white));
    EXPECT_GT(shot.pixelColor(155, 87).red(), 250) << "the search hit in yellow";
    EXPECT_LT(shot.pixelColor(155, 87).blue(), 200);
}

TEST(PagePainting, TheImageIsScaledOntoThePage) {
    PageFixture fixture;
    Page page = fixture.makePage(0);
    ShownPage shown(page, QSizeF(300, 200));
    QImage image = filled(QSize(30, 20), Qt::blue);
    // Scaled from 30 x 20 to 300 x 200, each image pixel covers 10 x 10 view pixels. This one
    // fills x 290 to 300 and y 190 to 200, so the sample at (295, 195) hits its middle.
    image.setPixelColor(29, 19, Qt::red);  // the bottom-right cell
    page.SetStaticsImage(image);
    processQueued();
    const QImage shot = shown.shot();
    EXPECT_EQ(shot.pixelColor(150, 100), QColor(Qt::blue));
    EXPECT_EQ(shot.pixelColor(295, 195), QColor(Qt::red));
    EXPECT_EQ(shot.pixelColor(350, 100), QColor(Qt::black)) << "nothing beyond the page";
}

// Nodes made after the first frame follow the page wherever its ancestors put it: the software
// renderer drew them at the window's origin while their parent node was a plain one.
TEST(PagePainting, ImageAndHighlightsArrivingLaterStayOnTheMovedPage) {
    PageFixture fixture;
    Page page = fixture.makePage(0);
    ShownPage shown(page, QSizeF(612, 792));
    auto* holder = new QQuickItem(shown.scene.root());
    holder->setPosition(QPointF(150, 100));
    shown.item->setParentItem(holder);
    // The picture is thrown away; drawing this frame is the point. It makes the page's first nodes
    // before the image and highlight arrive, which is the order under test.
    shown.shot();

    page.SetStaticsImage(filled(QSize(61, 79), Qt::white));
    layer(page, 1).AddHighlight(0, 1);
    processQueued();
    const QImage shot = shown.shot();
    EXPECT_EQ(shot.pixelColor(50, 50), QColor(Qt::black)) << "nothing left of the moved page";
    EXPECT_EQ(shot.pixelColor(390, 290), QColor(Qt::white));
    // The first two glyphs (page x 100..120, y 82..92) tinted where the page now is.
    const QColor tinted = shot.pixelColor(110 + 150, 87 + 100);
    EXPECT_LT(tinted.red(), 200);
    EXPECT_GT(tinted.blue(), 240);
    EXPECT_EQ(shot.pixelColor(110, 87), QColor(Qt::black));
}

// A page far larger than one image may be is drawn from a coarse image plus a sharp region of
// the part in view, which goes again when the page leaves the view.
TEST(PagePainting, AHugePageShowsASharpRegionOfThePartInView) {
    PageFixture fixture;
    std::vector<std::pair<QSize, QRect>> asked;
    Page page = fixture.makePage(0);
    // Records the requests without answering them, so the region image appears just when the test
    // sets it.
    page.SetRegionRequest([&asked](int, const QSize& pageSize, const QRect& region) {
        asked.emplace_back(pageSize, region);
    });
    ShownPage shown(page, QSizeF(100000, 100000));
    page.SetStaticsImage(filled(QSize(2048, 2048), Qt::gray));
    processQueued();

    ASSERT_EQ(asked.size(), 1u);
    const auto [pageSize, region] = asked.front();
    EXPECT_EQ(pageSize, QSize(100000, 100000));
    EXPECT_TRUE(region.contains(QRect(0, 0, 400, 300)));
    // One factor is widened before multiplying, as the product of two ints could overflow for a
    // region of a page this large.
    EXPECT_LE(qint64(region.width()) * region.height(), kMaxImagePixels);

    page.SetRegionImage({filled(region.size(), Qt::red), pageSize, region});
    processQueued();
    QImage shot = shown.shot();
    EXPECT_EQ(shot.pixelColor(10, 10), QColor(Qt::red));
    EXPECT_EQ(shot.pixelColor(390, 290), QColor(Qt::red));

    // Scrolled a little, the region still covers the view: nothing new is asked for.
    shown.item->setPosition(QPointF(-100, -100));
    EXPECT_EQ(asked.size(), 1u);

    // Out of view the region is let go; back in view it is asked for again.
    shown.item->setPosition(QPointF(500, 0));
    processQueued();
    EXPECT_TRUE(page.GetRegionImage().IsNull());
    shot = shown.shot();
    EXPECT_EQ(shot.pixelColor(10, 10), QColor(Qt::black));
    // This puts page point (50000, 50000) at the view's corner. The request is checked without
    // running the event queue, so the move itself has to make it.
    shown.item->setPosition(QPointF(-50000, -50000));
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_TRUE(asked.back().second.contains(QRect(50000, 50000, 400, 300)));

    // A page small enough for one image asks for no region.
    shown.item->setSize(QSizeF(400, 300));
    shown.item->setPosition(QPointF(0, 0));
    EXPECT_EQ(asked.size(), 2u);
    EXPECT_TRUE(page.GetRegionImage().IsNull());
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
        // Setting the same handle again announces the image a second time, but must not release
        // the thumbnail in between.
        EXPECT_EQ(images.count(), 2);
    }
    // Destroying the item releases the thumbnail once, even though the handle was set twice.
    EXPECT_EQ(released, std::vector<int>{7});
}

}  // namespace
