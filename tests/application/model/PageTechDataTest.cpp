/*
 * Checks how page and thumbnail handles fetch information and images from a mocked provider, and
 * when they must stay quiet. A typical test builds the model, activates a handle, reads its image
 * to trigger a request, then delivers the answer from a second thread and processes events so that
 * the GUI thread applies it. Expectations without Times demand exactly one call and have to be set
 * before the step that triggers it. VerifyAndClearExpectations splits a test into phases, so a
 * call from one phase cannot satisfy the next, while the ON_CALL defaults stay in force.
 */
#include <QSignalSpy>

#include "PagesModelFixture.h"
#include "model/DocumentView.h"
#include "model/PageLayers.h"

using namespace Kestrix::PDF;
using namespace Kestrix::PDF::Testing;
using ::testing::_;
using ::testing::Mock;

namespace {

using PageDataTest = PagesModelTest;

TEST_F(PageDataTest, RegistersFirstAndEveryPageGetsItsTwoLayers) {
    // Both calls are made while the model is being built, so the expectations have to stand before
    // MakeModel.
    EXPECT_CALL(provider(), RegisterEventHandler(_));
    EXPECT_CALL(provider(), SetCallbackOnFormChange(kDocumentId, _));
    MakeModel();
    ASSERT_EQ(data().GetPages().size(), 3u);
    ASSERT_EQ(data().GetPreviews().size(), 3u);
    ASSERT_EQ(data().GetPagesInfo().size(), 3u);
    const auto& objects = page(1).GetPageObjects();
    ASSERT_EQ(objects.size(), 2u);
    EXPECT_EQ(objects[0]->GetObjectType(), PageObject::SearchLayer);
    EXPECT_EQ(objects[1]->GetObjectType(), PageObject::SelectionLayer);
    EXPECT_EQ(objects[1]->GetState(), PageObject::New);
    EXPECT_EQ(page(1).GetPageIndex(), 1);
    EXPECT_EQ(preview(2).GetPageIndex(), 2);
}

// A long document keeps a handle only for the pages something uses: they are made when asked
// for, and once many were made, those nothing holds, shows or highlights are let go.
TEST_F(PageDataTest, HandlesAreMadeWhenAskedForAndLetGoWhenNothingUsesThem) {
    // The newer ON_CALL overrides the fixture's count of 3, and it has to come before MakeModel
    // for the model to start with 2000 pages.
    ON_CALL(provider(), GetPageCount(kDocumentId)).WillByDefault(::testing::Return(2000));
    MakeModel();
    auto& pages = data().GetPages();
    auto& previews = data().GetPreviews();
    ASSERT_EQ(pages.size(), 2000u);
    // Find only looks: it gives null for a page without a handle, whereas at and operator[] make
    // one. Checking through page(1500) would create the very handle whose absence is tested.
    EXPECT_EQ(pages.Find(1500), nullptr);
    EXPECT_EQ(previews.Find(1500), nullptr);

    // Four reasons to keep a handle are set up: a copy held here for 1500, an active page 1, a
    // highlight on page 2 without any copy, and an active thumbnail 3.
    const Page held = model->GetPageData(1500);
    EXPECT_EQ(held.GetPageIndex(), 1500);
    Page shown = page(1);
    shown.Activate();
    SearchLayerOf(page(2))->AddHighlight(0, 0);
    UI::Preview thumbnail = preview(3);
    thumbnail.Activate();
    // A walk over every page, as writing back the page objects does.
    for (std::size_t i = 0; i < pages.size(); ++i) pages[i].GetPageObjects();
    EXPECT_NE(pages.Find(10), nullptr);
    // Letting go waits for the event loop: page 10 still has its handle just before this call and
    // has lost it just after.
    QCoreApplication::processEvents();

    EXPECT_EQ(pages.Find(10), nullptr);
    EXPECT_EQ(pages.Find(1999), nullptr);
    for (const std::size_t kept : {1, 2, 1500}) EXPECT_NE(pages.Find(kept), nullptr) << kept;
    EXPECT_NE(previews.Find(3), nullptr);
    // Made anew, a page is what it was: its index and its two layers.
    EXPECT_EQ(page(10).GetPageIndex(), 10);
    EXPECT_EQ(page(10).GetPageObjects().size(), 2u);
}

TEST_F(PageDataTest, UnknownPageAsksForInformationThenForTheImageAtDevicePixels) {
    MakeModel();
    // With two device pixels per unit, the width of 595 points becomes 595 times 4/3 = 793.33,
    // laid out as 793, and the image is 2 times 793 = 1586 wide. Scaling first and rounding
    // afterwards would give 1587.
    model->View().SetScreenScale(2.0);
    Page shown = page(0);
    shown.Activate();
    EXPECT_CALL(provider(), GetPageInfoAsync(kDocumentId, 0u, IPageInfoObserver::PageView));
    // The page's size is still unknown, so this read can only lead to a request for information;
    // the image request follows from the answer.
    shown.GetStaticsImage();
    Mock::VerifyAndClearExpectations(m_provider.get());

    EXPECT_CALL(provider(),
                GeneratePageImageAsync(kDocumentId, 0u, 1586, 2246, IPageInfoObserver::PageView));
    QSignalSpy sized(&shown, &Page::SizeChanged);
    DeliverInfo(0, a4Info());
    EXPECT_EQ(shown.GetPageSize(), QSize(793, 1123));
    EXPECT_EQ(sized.count(), 1);
    Mock::VerifyAndClearExpectations(m_provider.get());

    QSignalSpy imaged(&shown, &Page::ImageChanged);
    // The full size is delivered because the stored picture's size is compared below; the default
    // would be 4 by 4.
    DeliverImage(0, IPageInfoObserver::PageView, QSize(1586, 2246));
    EXPECT_EQ(imaged.count(), 1);
    EXPECT_TRUE(shown.IsImageValid());
    EXPECT_EQ(shown.GetStaticsImage().size(), QSize(1586, 2246));
}

TEST_F(PageDataTest, RepeatedPaintsShareOneInformationRequestAndOneImageRequest) {
    MakeModel();
    Page shown = page(0);
    UI::Preview thumbnail = preview(0);
    shown.Activate();
    thumbnail.Activate();
    // Requests are counted per view, not per page: the page and its thumbnail each ask once, and
    // the two later rounds of paints find a request already pending.
    EXPECT_CALL(provider(), GetPageInfoAsync(kDocumentId, 0u, IPageInfoObserver::PageView));
    EXPECT_CALL(provider(), GetPageInfoAsync(kDocumentId, 0u, IPageInfoObserver::ThumbnailView));
    for (int paint = 0; paint < 3; ++paint) {
        shown.GetStaticsImage();
        thumbnail.GetImage();
    }
    Mock::VerifyAndClearExpectations(m_provider.get());

    EXPECT_CALL(provider(),
                GeneratePageImageAsync(kDocumentId, 0u, 793, 1123, IPageInfoObserver::PageView));
    EXPECT_CALL(provider(), GeneratePageImageAsync(kDocumentId, 0u, 114, 162,
                                                   IPageInfoObserver::ThumbnailView));
    // A single answer serves both views and sets off one image request for each, in that view's
    // own size.
    DeliverInfo(0, a4Info());
    DeliverInfo(0, a4Info());  // a second answer finds nothing pending
}

TEST_F(PageDataTest, ReleaseBeforeTheAnswerCancelsAndTheLateAnswerOnlyStoresInformation) {
    MakeModel();
    Page shown = page(1);
    shown.Activate();
    shown.GetStaticsImage();
    // Deactivate has to withdraw the pending request for this page and this view; a cancel with
    // other arguments would fail the test.
    EXPECT_CALL(provider(), CancelAsyncTasks(kDocumentId, 1u, IPageInfoObserver::PageView));
    shown.Deactivate();
    Mock::VerifyAndClearExpectations(m_provider.get());

    EXPECT_CALL(provider(), GeneratePageImageAsync(_, _, _, _, _)).Times(0);
    // The information is still stored, so the model can report a width of 793, but with no view
    // showing the page no image may be requested.
    DeliverInfo(1, a4Info());
    EXPECT_EQ(data().GetPagesInfo()[1].size.width, 595);
    EXPECT_EQ(model->View().GetPageCurrentWidth(1), 793);
}

TEST_F(PageDataTest, KnownPageAsksForItsImageAtOnce) {
    MakeModel();
    // Information arrives before any handle is active, so the later read can skip that step and go
    // straight to the image.
    DeliverInfo(2, a4Info());
    Page shown = page(2);
    shown.Activate();
    EXPECT_CALL(provider(), GetPageInfoAsync(_, _, _)).Times(0);
    EXPECT_CALL(provider(),
                GeneratePageImageAsync(kDocumentId, 2u, 793, 1123, IPageInfoObserver::PageView));
    shown.GetStaticsImage();
}

// One row of the thumbnail table: size is the page in points, screen the device pixels per unit,
// box the expected layout size, and image the expected request, which is box times screen. The
// name becomes the test's suffix.
struct ThumbnailCase {
    const char* name;
    Size size;
    double screen;
    QSize box;
    QSize image;
};

// Combines the model fixture with a parameter, so each row runs against its own fresh model and
// mock.
class ThumbnailRequest : public PagesModelTest,
                         public ::testing::WithParamInterface<ThumbnailCase> {};

TEST_P(ThumbnailRequest, BoxAndImageFollowTheSides) {
    const ThumbnailCase& c = GetParam();
    MakeModel();
    model->View().SetScreenScale(c.screen);
    UI::Preview thumbnail = preview(0);
    thumbnail.Activate();
    EXPECT_CALL(provider(), GetPageInfoAsync(kDocumentId, 0u, IPageInfoObserver::ThumbnailView));
    thumbnail.GetImage();
    EXPECT_CALL(provider(),
                GeneratePageImageAsync(kDocumentId, 0u, c.image.width(), c.image.height(),
                                       IPageInfoObserver::ThumbnailView));
    DeliverInfo(0, {Pdfium::IPage::Rotate0, Rect{0, c.size.height, c.size.width, 0}, c.size});
    EXPECT_EQ(thumbnail.GetSize(), c.box);
    // The default 4 by 4 picture is accepted although another size was requested, so validity here
    // does not depend on the delivered size.
    DeliverImage(0, IPageInfoObserver::ThumbnailView);
    EXPECT_TRUE(thumbnail.IsImageValid());
}

INSTANTIATE_TEST_SUITE_P(
    Table, ThumbnailRequest,
    ::testing::Values(ThumbnailCase{"Portrait", {595, 842}, 1.0, {114, 162}, {114, 162}},
                      ThumbnailCase{"PortraitRetina", {595, 842}, 2.0, {114, 162}, {228, 324}},
                      ThumbnailCase{"Landscape", {842, 595}, 1.0, {162, 114}, {162, 114}},
                      ThumbnailCase{"AlmostSquare", {595.9, 595.2}, 1.0, {116, 116}, {116, 116}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PageDataTest, ForeignStrayAndPrintAnswersChangeNothing) {
    MakeModel();
    Page shown = page(0);
    shown.Activate();
    shown.GetStaticsImage();
    // From here on an image request fails the test, so an answer wrongly taken for page 0 would
    // show up at once.
    EXPECT_CALL(provider(), GeneratePageImageAsync(_, _, _, _, _)).Times(0);
    DeliverInfo(0, a4Info(), kDocumentId + 1);  // another open document
    DeliverInfo(3, a4Info());                   // beyond the page count
    EXPECT_EQ(data().GetPagesInfo()[0].size.width, 0);

    // Each of the three images misses in one respect: another document, a view that is neither
    // page nor thumbnail, and an index past the last page.
    DeliverImage(0, IPageInfoObserver::PageView, {4, 4}, kDocumentId + 1);
    DeliverImage(0, IPageInfoObserver::PrintView);
    DeliverImage(3, IPageInfoObserver::PageView);
    EXPECT_FALSE(shown.IsImageValid());
    EXPECT_TRUE(shown.GetStaticsImage().isNull());
}

TEST_F(PageDataTest, AnswersFromBeforeARenumberingNeverLandOnThePageNowAtThatIndex) {
    MakeModel();
    DeliverInfo(0, a4Info());
    Page shown = page(0);
    shown.Activate();
    shown.GetStaticsImage();

    // The worker rendered the old page 0 before a page operation replaced it; the GUI thread
    // applies that answer only after the operation.
    QImage stale(4, 4, QImage::Format_ARGB32);
    stale.fill(Qt::red);
    // FromWorker would process events straight away. Here the answer has to stay queued, with the
    // worker joined, until the renumbering is over.
    std::thread worker(
        [&] { data().OnPageImageRendered(kDocumentId, 0, IPageInfoObserver::PageView, stale); });
    worker.join();
    // The shown page must ask anew by itself, since its first request was answered for a page that
    // is gone.
    EXPECT_CALL(provider(),
                GeneratePageImageAsync(kDocumentId, 0u, 793, 1123, IPageInfoObserver::PageView));
    { PagesModel::PageTechData::RenumberingScope renumbering(data()); }
    QCoreApplication::processEvents();
    Mock::VerifyAndClearExpectations(m_provider.get());
    EXPECT_FALSE(shown.IsImageValid());
    EXPECT_TRUE(shown.GetStaticsImage().isNull());

    DeliverImage(0, IPageInfoObserver::PageView);  // the answer to the new request lands
    EXPECT_TRUE(shown.IsImageValid());
}

TEST_F(PageDataTest, ZoomAsksAgainOnlyForPagesShown) {
    MakeModel();
    DeliverInfo(0, a4Info());
    DeliverInfo(1, a4Info());
    Page shown = page(0);
    shown.Activate();
    shown.GetStaticsImage();
    DeliverImage(0, IPageInfoObserver::PageView);
    // At 150 percent the height is 842 times 4/3 times 1.5 = 1684. The request has to come from
    // the zoom itself, as nothing reads the image before the check.
    EXPECT_CALL(provider(),
                GeneratePageImageAsync(kDocumentId, 0u, 1191, 1684, IPageInfoObserver::PageView));
    // Page 1 has its information but no active handle, so it must not ask.
    EXPECT_CALL(provider(), GeneratePageImageAsync(_, 1u, _, _, _)).Times(0);
    model->View().SetContentScale(150);
    Mock::VerifyAndClearExpectations(m_provider.get());
    EXPECT_EQ(page(1).GetPageSize(), QSize(1191, 1684));
    EXPECT_FALSE(shown.GetStaticsImage().isNull());  // the old image stays until the new one
}

// A document whose tab is hidden lets its images go, asks for none and keeps none that arrive
// late; shown again, it asks for what its items show.
TEST_F(PageDataTest, HiddenDocumentHoldsNoImagesAndAsksAgainWhenShown) {
    MakeModel();
    DeliverInfo(0, a4Info());
    Page shown = page(0);
    UI::Preview thumbnail = preview(0);
    shown.Activate();
    thumbnail.Activate();
    shown.GetStaticsImage();
    thumbnail.GetImage();
    DeliverImage(0, IPageInfoObserver::PageView);
    DeliverImage(0, IPageInfoObserver::ThumbnailView);
    ASSERT_TRUE(shown.IsImageValid());

    // Only a page with a handle can have asked for anything.
    EXPECT_CALL(provider(), CancelAsyncTasks(kDocumentId, 0u, _)).Times(2);
    // Ne(0u) keeps this apart from the expectation above; with a plain wildcard the newer
    // expectation would also catch the calls for page 0 and fail them.
    EXPECT_CALL(provider(), CancelAsyncTasks(kDocumentId, ::testing::Ne(0u), _)).Times(0);
    EXPECT_CALL(provider(), GeneratePageImageAsync(_, _, _, _, _)).Times(0);
    EXPECT_CALL(provider(), GetPageInfoAsync(_, _, _)).Times(0);
    model->View().SetShown(false);
    // Reading while hidden gives a null image and must not start a request, which the two zero
    // expectations above watch.
    EXPECT_TRUE(shown.GetStaticsImage().isNull());
    EXPECT_TRUE(thumbnail.GetImage().isNull());
    DeliverImage(0, IPageInfoObserver::PageView);  // rendered before the tab was hidden
    EXPECT_FALSE(shown.IsImageValid());
    Mock::VerifyAndClearExpectations(m_provider.get());

    EXPECT_CALL(provider(),
                GeneratePageImageAsync(kDocumentId, 0u, 793, 1123, IPageInfoObserver::PageView));
    EXPECT_CALL(provider(), GeneratePageImageAsync(kDocumentId, 0u, 114, 162,
                                                   IPageInfoObserver::ThumbnailView));
    EXPECT_CALL(provider(), GeneratePageImageAsync(_, 1u, _, _, _)).Times(0);
    // Showing the document is enough to request both images; no handle is read in between.
    model->View().SetShown(true);
}

TEST_F(PageDataTest, ZoomKeepsAnImageAlreadyAtTheBound) {
    MakeModel();
    IPDFProvider::PageInfo poster = a4Info();
    poster.size = {50000, 50000};
    DeliverInfo(0, poster);
    Page shown = page(0);
    shown.Activate();
    EXPECT_CALL(provider(),
                GeneratePageImageAsync(kDocumentId, 0u, _, _, IPageInfoObserver::PageView));
    shown.GetStaticsImage();
    DeliverImage(0, IPageInfoObserver::PageView, QSize(2047, 2047));
    Mock::VerifyAndClearExpectations(m_provider.get());

    EXPECT_CALL(provider(), GeneratePageImageAsync(_, _, _, _, _)).Times(0);
    // At 800 percent the page measures 50000 times 4/3 times 8 = 533333 a side, but the image
    // cannot grow past its bound, so the existing one stays valid.
    model->View().SetContentScale(800);
    EXPECT_TRUE(shown.IsImageValid());
    EXPECT_EQ(shown.GetPageSize(), QSize(533333, 533333));
    Mock::VerifyAndClearExpectations(m_provider.get());

    // Back to a zoom at which the whole page fits the bound, it is drawn again.
    EXPECT_CALL(provider(), GeneratePageImageAsync(kDocumentId, 0u, 1333, 1333, _));
    // At 2 percent the side is 50000 times 4/3 times 0.02 = 1333.
    model->View().SetContentScale(2);
}

TEST_F(PageDataTest, DestructionUnregistersAndLeavesHeldHandlesInert) {
    MakeModel();
    // These are copies, which may outlive the model; references into its lists would dangle after
    // the reset.
    Page heldByView = page(1);
    UI::Preview heldThumbnail = preview(1);
    // The address is taken while the model exists, and the fixture's own pointer to the provider
    // keeps the mock alive to receive the calls.
    EXPECT_CALL(provider(), UnregisterEventHandler(&data()));
    EXPECT_CALL(provider(), CloseDoument(kDocumentId));
    model.reset();
    Mock::VerifyAndClearExpectations(m_provider.get());

    EXPECT_CALL(provider(), GetPageInfoAsync(_, _, _)).Times(0);
    EXPECT_CALL(provider(), CancelAsyncTasks(_, _, _)).Times(0);
    // With the model gone, activating, reading and releasing must not reach the provider.
    heldByView.Activate();
    heldByView.GetStaticsImage();
    heldByView.Deactivate();
    heldThumbnail.Activate();
    heldThumbnail.GetImage();
    heldThumbnail.Deactivate();
    EXPECT_EQ(heldByView.GetPageIndex(), -1);
    EXPECT_EQ(heldThumbnail.GetPageIndex(), -1);
    EXPECT_TRUE(heldByView.GetPageObjects().empty());
}

}  // namespace
