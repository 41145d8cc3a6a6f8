/*
 * Checks Page as a handle on state shared by its copies: index, size, image, transformer and
 * objects. Asking for the image requests a render only while the page is active and its image is
 * not valid, and the last deactivation drops the image and calls the release callback. The tests
 * build pages whose callbacks append to plain lists, so requests can be counted without a document
 * or a renderer. Changes are observed through signals, which must follow the handle when it is
 * assigned or written from another thread.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QThread>
#include <thread>
#include <vector>

#include "model/Page.h"

using Kestrix::PDF::CoordinatesTransformer;
using Kestrix::PDF::Page;
using Kestrix::PDF::PageObject;

namespace {

// The least a page object needs to be put in a page: it never reports changes and its saving
// succeeds without touching a document.
class PlainObject : public PageObject {
public:
    PlainObject() : PageObject(QMatrix(), New) {}
    bool HasAnyChanges() const override { return false; }
    bool SaveToPage(const std::shared_ptr<Kestrix::PDF::Pdfium::IDocument>&, unsigned) override {
        return true;
    }
};

// Records the indexes that reach the render and release callbacks.
struct Calls {
    std::vector<int> renders;
    std::vector<int> releases;
    // The callbacks keep a pointer to this object, so it must outlive the page and all its copies
    // and must not be moved. The tests declare it before the page, which destroys it afterwards.
    Page MakePage(int index) {
        return Page(
            index, [this](int i) { renders.push_back(i); },
            [this](int i) { releases.push_back(i); });
    }
};

QImage solidImage() {
    QImage image(4, 4, QImage::Format_ARGB32);
    image.fill(Qt::red);
    return image;
}

TEST(PageHandle, DefaultPageIsInert) {
    Page page;
    EXPECT_EQ(page.GetPageIndex(), -1);
    EXPECT_EQ(page.GetPageSize(), QSize(-1, -1));
    EXPECT_EQ(page.objectName(), "Page");
    page.Activate();
    EXPECT_TRUE(page.GetStaticsImage().isNull());
    page.Deactivate();  // no callbacks: nothing to call
}

TEST(PageHandle, RendersAreRequestedOnlyWhileActive) {
    Calls calls;
    Page page = calls.MakePage(3);
    // Reading the image is what asks for a render, but a page nobody has activated must stay
    // silent.
    page.GetStaticsImage();
    EXPECT_TRUE(calls.renders.empty());

    page.Activate();
    page.GetStaticsImage();
    EXPECT_EQ(calls.renders, std::vector<int>{3});

    page.SetStaticsImage(solidImage());
    EXPECT_TRUE(page.IsImageValid());
    EXPECT_FALSE(page.GetStaticsImage().isNull());
    EXPECT_EQ(calls.renders.size(), 1u);  // a valid image asks for nothing
}

TEST(PageHandle, InactivePageDropsImagesButTakesNullOnes) {
    Calls calls;
    Page page = calls.MakePage(0);
    QSignalSpy changed(&page, &Page::ImageChanged);
    // An image for an inactive page is dropped without a signal, whereas a null one is accepted
    // and announced, so an image can still be cleared.
    page.SetStaticsImage(solidImage());
    EXPECT_EQ(changed.count(), 0);
    EXPECT_FALSE(page.IsImageValid());
    page.SetStaticsImage(QImage());
    EXPECT_EQ(changed.count(), 1);
}

TEST(PageHandle, SetPageIndexRequestsOnlyWhenTheImageWasValid) {
    Calls calls;
    Page page = calls.MakePage(1);
    page.Activate();
    page.SetPageIndex(4);  // image not valid: only the index changes
    EXPECT_TRUE(calls.renders.empty());

    page.SetStaticsImage(solidImage());
    // The image now shows the wrong page, so the new index 5 is requested at once, without anyone
    // reading the image first.
    page.SetPageIndex(5);
    EXPECT_EQ(calls.renders, std::vector<int>{5});
    EXPECT_FALSE(page.IsImageValid());
    EXPECT_FALSE(page.GetStaticsImage().isNull());  // the old image stays until a new one
}

TEST(PageHandle, DeactivateReleasesAndDropsTheImage) {
    Calls calls;
    Page page = calls.MakePage(2);
    page.Activate();
    page.SetStaticsImage(solidImage());
    page.Deactivate();
    EXPECT_EQ(calls.releases, std::vector<int>{2});
    EXPECT_TRUE(page.GetStaticsImage().isNull());
    page.SetStaticsImage(solidImage());  // late image for a page nobody shows
    EXPECT_TRUE(page.GetStaticsImage().isNull());
}

// Activations are counted: with two of them, the first Deactivate keeps the image and calls no
// release.
TEST(PageHandle, StaysActiveUntilTheLastItemLetsGo) {
    Calls calls;
    Page page = calls.MakePage(4);
    page.Activate();
    page.Activate();
    page.SetStaticsImage(solidImage());
    page.Deactivate();
    EXPECT_FALSE(page.GetStaticsImage().isNull());
    EXPECT_TRUE(calls.releases.empty());
    // One activation is still left, so invalidating asks for a new render immediately.
    page.MarkImageAsInvalid();
    EXPECT_EQ(calls.renders, std::vector<int>{4});

    page.Deactivate();
    EXPECT_TRUE(page.GetStaticsImage().isNull());
    EXPECT_EQ(calls.releases, std::vector<int>{4});
    page.Deactivate();  // already inactive
    // The surplus Deactivate must not release the page a second time.
    EXPECT_EQ(calls.releases.size(), 1u);
}

TEST(PageHandle, CopiesShareAndAssignmentSwitchesTheSignalSource) {
    Calls calls;
    Page first = calls.MakePage(0);
    Page second = calls.MakePage(1);
    // The spies are attached to the copy, so everything done to first below reaches them only
    // through the shared state.
    Page copy(first);
    QSignalSpy copyImage(&copy, &Page::ImageChanged);
    QSignalSpy copySize(&copy, &Page::SizeChanged);
    first.Activate();
    first.SetStaticsImage(solidImage());
    first.SetPageSize(QSize(10, 20));
    first.SetPageSize(QSize(10, 20));  // unchanged sizes notify too
    EXPECT_EQ(copyImage.count(), 1);
    EXPECT_EQ(copySize.count(), 2);
    EXPECT_EQ(copy.GetPageSize(), QSize(10, 20));

    copy = second;
    // The copy now belongs to second, so a change of its former source must not be heard any more:
    // the count stays at 1.
    first.SetStaticsImage(QImage());
    EXPECT_EQ(copyImage.count(), 1);
    // second was never activated, and a null image is the kind an inactive page still accepts and
    // signals.
    second.SetStaticsImage(QImage());
    EXPECT_EQ(copyImage.count(), 2);
    EXPECT_EQ(copy.GetPageIndex(), 1);
}

TEST(PageHandle, ObjectsAreNumberedByPosition) {
    Calls calls;
    Page page = calls.MakePage(0);
    page.Activate();
    page.SetStaticsImage(solidImage());
    EXPECT_EQ(page.AddPageObject(std::make_shared<PlainObject>()), 0);
    EXPECT_EQ(calls.renders, std::vector<int>{0});  // a new object invalidates the image
    EXPECT_EQ(page.AddPageObject(std::make_shared<PlainObject>()), 1);
    EXPECT_EQ(page.AddPageObject(std::make_shared<PlainObject>()), 2);
    // Adding an object gives it its position as id, which lets callers use the id as an index into
    // the list.
    EXPECT_EQ(page.GetPageObjects().at(2)->GetId(), 2);
}

TEST(PageHandle, OnlyANewTransformerInvalidatesAndTellsTheObjects) {
    Calls calls;
    Page page = calls.MakePage(0);
    auto object = std::make_shared<PlainObject>();
    QSignalSpy objectChanged(object.get(), &PageObject::objectChanged);
    page.AddPageObject(object);
    page.Activate();
    page.SetStaticsImage(solidImage());

    // These values equal the transformer a fresh page starts with, so setting them is no change
    // and causes neither a render nor an object signal.
    page.SetTransformer(CoordinatesTransformer(Kestrix::PDF::Pdfium::IPage::Rotate0,
                                               QRectF(0, 0, 595, 842), 1.0, 1.0));
    EXPECT_TRUE(calls.renders.empty());
    EXPECT_EQ(objectChanged.count(), 0);

    // Only one factor differs, 2.0 instead of 1.0, which is enough to count as new.
    const CoordinatesTransformer zoomed(Kestrix::PDF::Pdfium::IPage::Rotate0,
                                        QRectF(0, 0, 595, 842), 2.0, 1.0);
    page.SetTransformer(zoomed);
    EXPECT_EQ(calls.renders, std::vector<int>{0});
    EXPECT_EQ(objectChanged.count(), 1);
    EXPECT_EQ(page.GetTransformer(), zoomed);
}

TEST(PageHandle, ResetLeavesAnInertHandleThatCopiesSee) {
    Calls calls;
    Page page = calls.MakePage(7);
    Page heldByView(page);
    page.AddPageObject(std::make_shared<PlainObject>());
    // The reset acts on the shared state, so the other handle loses its index, objects and
    // callbacks too. Activating, reading and deactivating it afterwards calls nothing.
    page.ResetPage();
    heldByView.Activate();
    heldByView.GetStaticsImage();
    heldByView.Deactivate();
    EXPECT_EQ(heldByView.GetPageIndex(), -1);
    EXPECT_TRUE(heldByView.GetPageObjects().empty());
    EXPECT_TRUE(calls.renders.empty());
    EXPECT_TRUE(calls.releases.empty());
}

TEST(PageHandle, StoreWrittenOnAnotherThreadSignalsOnTheHandlesThread) {
    Page page;
    page.Activate();
    QThread* signalThread = nullptr;
    // Without a receiver object the lambda runs in whichever thread emits the signal, so it
    // records the thread of the emission itself.
    QObject::connect(&page, &Page::ImageChanged, [&] { signalThread = QThread::currentThread(); });
    QSignalSpy spy(&page, &Page::ImageChanged);
    // The thread gets its own copy of the handle, which shares the state with page.
    std::thread writer([page]() mutable { page.SetStaticsImage(QImage()); });
    writer.join();
    // The writer has already finished, so the signal has to arrive through the event loop that
    // this wait runs. Had it been emitted directly in the writer's thread, the wait would time
    // out.
    ASSERT_TRUE(spy.wait(5000));
    EXPECT_EQ(signalThread, QThread::currentThread());
}

}  // namespace
