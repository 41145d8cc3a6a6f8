/*
 * Tests the Preview handle, which shares one thumbnail state among its copies and asks its owner
 * for work through a render and a release callback. Calls records the page index passed to each
 * callback. The tests walk a handle through activation, image delivery, invalidation and reset,
 * and compare the recorded requests with the image and size it still holds.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <vector>

#include "model/Preview.h"

using Kestrix::PDF::UI::Preview;

namespace {

// The callbacks capture `this`, so a Calls object must stay in place and outlive its previews; the
// tests declare it first for that reason.
struct Calls {
    std::vector<int> renders;
    std::vector<int> releases;
    Preview MakePreview(int index) {
        return Preview(
            index, [this](int i) { renders.push_back(i); },
            [this](int i) { releases.push_back(i); });
    }
};

QImage solidImage() {
    QImage image(4, 4, QImage::Format_ARGB32);
    image.fill(Qt::blue);
    return image;
}

TEST(PreviewHandle, StaysActiveUntilTheLastItemLetsGo) {
    Calls calls;
    Preview preview = calls.MakePreview(6);
    preview.Activate();
    preview.Activate();
    preview.SetImage(solidImage());
    // Activations are counted: after two of them the first Deactivate keeps the image, and the
    // second drops it and releases page 6.
    preview.Deactivate();
    EXPECT_FALSE(preview.GetImage().isNull());
    EXPECT_TRUE(calls.releases.empty());

    preview.Deactivate();
    EXPECT_TRUE(preview.GetImage().isNull());
    EXPECT_EQ(calls.releases, std::vector<int>{6});

    preview.Deactivate();  // already inactive
    EXPECT_EQ(calls.releases.size(), 1u);
    EXPECT_TRUE(calls.renders.empty());  // GetImage on an inactive thumbnail asks for nothing
}

TEST(PreviewHandle, RequestsWhileActivatedAndImageInvalid) {
    Calls calls;
    Preview preview = calls.MakePreview(2);
    preview.Activate();
    preview.GetImage();
    preview.SetImage(solidImage());
    preview.GetImage();
    preview.MarkImageAsInvalid();
    // One request comes from GetImage while there is no image, the other from MarkImageAsInvalid.
    // The GetImage in between finds a valid image and asks for nothing.
    EXPECT_EQ(calls.renders, (std::vector<int>{2, 2}));
    preview.SetPageIndex(8);  // image already invalid: only the index changes
    EXPECT_EQ(calls.renders.size(), 2u);
}

TEST(PreviewHandle, ResetKeepsImageAndSizeButRequestsNothing) {
    Calls calls;
    Preview preview = calls.MakePreview(1);
    preview.Activate();
    preview.SetImage(solidImage());
    preview.SetSize(QSize(116, 162));
    // After the reset the index is -1, and neither invalidating nor deactivating reaches the
    // callbacks any more.
    preview.ResetData();
    preview.MarkImageAsInvalid();
    preview.Deactivate();
    EXPECT_EQ(preview.GetPageIndex(), -1);
    EXPECT_EQ(preview.GetSize(), QSize(116, 162));
    EXPECT_TRUE(calls.renders.empty());
    EXPECT_TRUE(calls.releases.empty());
}

TEST(PreviewHandle, EqualityAndSignalsFollowTheHolder) {
    Calls calls;
    Preview first = calls.MakePreview(0);
    Preview second = calls.MakePreview(1);
    Preview copy(first);
    EXPECT_TRUE(copy == first);
    EXPECT_TRUE(copy != second);
    QSignalSpy image(&copy, &Preview::PreviewImageChanged);
    QSignalSpy size(&copy, &Preview::SizeChanged);
    first.SetImage(solidImage());  // inactive: dropped without notification
    first.SetSize(QSize(1, 1));
    EXPECT_EQ(image.count(), 0);
    EXPECT_EQ(size.count(), 1);
    // The spies stay connected to `copy`, which shares the state of `second` from here on; the
    // assignment and the call below yield one image signal together.
    copy = second;
    second.SetImage(QImage());
    EXPECT_EQ(image.count(), 1);
}

}  // namespace
