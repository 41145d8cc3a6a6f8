/*
 * Checks that the page list stays the same in the model, the engine document and the saved file
 * while pages are appended, deleted, turned and moved. Page sizes serve as identities: sizes are
 * compared in order after pageOperationsDone, since operations finish on the event loop. Further
 * tests cover password prompts, page changes in the middle of a slow drawing, and pictures of a
 * requested size. The drawing test depends on its order: light pages first, then the heavy one,
 * then the change.
 */
#include <QAbstractItemModelTester>
#include <QImage>
#include <QSignalSpy>
#include <optional>

#include "HeavyPdf.h"
#include "PagesModelBridgeFixture.h"
#include "ThreadCpu.h"
#include "Tools.h"
#include "model/DocumentPrinting.h"
#include "model/DocumentView.h"
#include "model/DocumentWriter.h"
#include "model/PageOperations.h"
#include "model/PageSizeRules.h"

using namespace Kestrix::PDF;
using namespace Kestrix::PDF::Testing;

namespace {

// Both sizes differ from each other and from the starting pages, so a swapped or misplaced page
// shows up in the size list.
const std::vector<QSizeF> kTwoPages{{300, 300}, {400, 300}};

class PageOpsBridge : public PagesModelBridge {
protected:
    void SetUp() override {
        PagesModelBridge::SetUp();
        model = makeModel(documentId);
    }

    // Builds the argument map that appendFiles and appendFilesAfter take: file URLs in the order
    // they are to be inserted, and the method.
    QVariantMap opening(const QStringList& files) {
        QVariantList urls;
        for (const QString& file : files) urls << QUrl::fromLocalFile(file);
        return {{"urls", urls}, {"method", "MENU"}};
    }

    std::unique_ptr<PagesModel> model;
};

// Every operation leaves the model, the engine document and the file saved from it agreeing.
TEST_F(PageOpsBridge, ModelAndSavedFileAgreeAfterEachOperation) {
    // The tester watches the row signals throughout the steps and aborts the test on the first
    // inconsistent one, even when the final list is right.
    QAbstractItemModelTester tester(model.get(),
                                    QAbstractItemModelTester::FailureReportingMode::Fatal);
    const QString two = dir.filePath("two.pdf");
    writeDocument(two, kTwoPages);
    const QString picture = dir.filePath("picture.png");
    QImage(40, 20, QImage::Format_RGB32).save(picture);
    const QSizeF pictureSize = pageSizesOf(picture).at(0);
    const QSizeF a4 = kPageSizes[0], letter = kPageSizes[1], wide = kPageSizes[2];

    // The steps build on one another: sizes is the whole expected list after this step, starting
    // from the result of the step before.
    struct Step {
        const char* name;
        std::function<void()> run;
        std::vector<QSizeF> sizes;
    };
    const std::vector<Step> steps{
        {"append after 1",
         [&] {
             model->appendFilesAfter(opening({two, picture}), 1);
         },
         {a4, kTwoPages[0], kTwoPages[1], pictureSize, letter, wide}},
        {"delete first and last",
         [&] {
             // Both indexes refer to the list before the deletion: 5 is the wide page and 0 the A4
             // one. Given in falling order, they also show that callers need not sort.
             model->Operations().DeletePagesRequested({5, 0});
         },
         {kTwoPages[0], kTwoPages[1], pictureSize, letter}},
        {"blank page first",
         [&] { model->Operations().AddBlankPage(0); },
         {a4, kTwoPages[0], kTwoPages[1], pictureSize, letter}},
        {"turn page 2 and 4",
         [&] {
             // A quarter turn swaps width and height: index 2 goes from 400 x 300 to 300 x 400,
             // index 4 from 612 x 792 to 792 x 612.
             model->Operations().RotatePagesRequested({2, 4}, true);
         },
         {a4, kTwoPages[0], QSizeF(300, 400), pictureSize, QSizeF(792, 612)}},
        {"half turn keeps the order",
         [&] { model->Operations().ReversePagesRequested({0}); },
         {a4, kTwoPages[0], QSizeF(300, 400), pictureSize, QSizeF(792, 612)}},
        {"move the letter page first",
         [&] { model->Operations().MovePages({4}, 0); },
         {QSizeF(792, 612), a4, kTwoPages[0], QSizeF(300, 400), pictureSize}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.run();
        ASSERT_TRUE(pageOperationsDone(*model));
        EXPECT_EQ(pageSizesOf(*model), step.sizes);
        // The same name is reused, so each step also saves over the file of the step before.
        const QString saved = dir.filePath("saved.pdf");
        ASSERT_TRUE(savedAs(*model, saved));
        EXPECT_EQ(pageSizesOf(saved), step.sizes);
        for (int i = 0; i < model->rowCount(); ++i)
            EXPECT_EQ(model->GetPageData(i).GetPageIndex(), i);
    }
}

TEST_F(PageOpsBridge, AProtectedFileGoesInOnlyWithItsPassword) {
    const QString plain = dir.filePath("plain.pdf");
    const QString locked = dir.filePath("locked.pdf");
    writeDocument(plain, kTwoPages);
    ASSERT_TRUE(
        Folvex::Test::EncryptPdf(plain.toStdString(), locked.toStdString(), "user", "owner"));
    struct Case {
        std::optional<std::string> answer;
        int rows;
    };
    // The declined case has to run first: it must leave the three starting rows, on which the
    // second case then adds two.
    for (const Case& c : {Case{std::nullopt, 3}, Case{std::string("user"), 5}}) {
        SCOPED_TRACE(c.answer.value_or("declined"));
        QStringList asked;
        // The callback refers to this round's locals, so each round installs its own before
        // appending.
        model->Operations().SetAskPassword([&](const QString& path) {
            asked << path;
            return c.answer;
        });
        QSignalSpy failed(model.get(), &PagesModel::appendError);

        model->appendFiles(opening({locked}));
        ASSERT_TRUE(pageOperationsDone(*model));

        // Equality with a one-element list means that the password was asked for once, and for the
        // right file.
        EXPECT_EQ(asked, QStringList{locked});
        EXPECT_EQ(failed.count(), 0) << "a declined password is the user's own choice";
        EXPECT_EQ(model->rowCount(), c.rows);
        EXPECT_EQ(model->HasChanges(), c.rows > 3);
    }
    const std::vector<QSizeF> sizes = pageSizesOf(*model);
    EXPECT_EQ(std::vector<QSizeF>(sizes.begin() + 3, sizes.end()), kTwoPages);
}

// Pages told apart by their sizes: a portrait, the heavy page (Letter, slow to draw) and a
// landscape one. While the heavy page draws, the pages change; every picture any page shows
// from then on is its own page's, at its own size.
struct RenumberCase {
    const char* name;
    std::function<void(PagesModel&)> change;
    std::vector<QSizeF> after;  // page sizes in points, in order
};

class RenumberWhileDrawing : public PageOpsBridge,
                             public ::testing::WithParamInterface<RenumberCase> {};

TEST_P(RenumberWhileDrawing, EveryPictureShownAfterwardsIsItsOwnPagesAtItsSize) {
    const RenumberCase c = GetParam();
    const QSizeF portrait(300, 400), letter(612, 792), landscape(842, 595);
    const QString plain = dir.filePath("plain.pdf");
    writeDocument(plain, {portrait, landscape});
    const QString heavy = dir.filePath("heavy.pdf");
    // This page takes long enough to draw for the page change to start in the middle of it.
    Folvex::Test::WriteFile(heavy.toStdString(), Folvex::Test::BuildHeavyPdf(1, 26, 4));
    const std::int64_t heavyId = open(heavy);
    model = makeModel(open(plain));
    // Inserting at index 1 puts the heavy page between the light ones, so a change can shift its
    // index as well as that of a neighbour.
    model->Operations().CopyPagesFrom(heavyId, 1);
    ASSERT_TRUE(pageOperationsDone(*model));
    ASSERT_EQ(pageSizesOf(*model), (std::vector<QSizeF>{portrait, letter, landscape}));

    std::vector<Page> shown;
    for (int i = 0; i < 3; ++i) {
        shown.push_back(model->GetPageData(i));
        shown.back().Activate();
    }
    // The light pages first: renders go in page order, and the heavy one would hold them up.
    shown[0].GetStaticsImage();
    shown[2].GetStaticsImage();
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return shown[0].IsImageValid() && shown[2].IsImageValid(); }, 20000));
    // The light pages are done by now, so processor time that other threads use from here on is
    // taken as the heavy page being drawn.
    const qint64 workedBefore = OtherThreadsCpuMs();
    shown[1].GetStaticsImage();
    ASSERT_TRUE(QTest::qWaitFor([&] { return OtherThreadsCpuMs() - workedBefore >= 50; }, 60000))
        << "the heavy page is drawing";

    // Every picture a page handle receives once the change is done (queued: the handle takes the
    // picture as valid once its change is told).
    std::vector<std::vector<QSize>> received(shown.size());
    // Connections are made after all handles are in the vector, because growing it could move them
    // and invalidate the captured references and sender pointers.
    for (std::size_t k = 0; k < shown.size(); ++k)
        QObject::connect(
            &shown[k], &Page::ImageChanged, &shown[k],
            [&, k] {
                // Pictures that arrive while the change is still running are left out; the rule
                // holds from its completion on.
                if (!model->Operations().IsChangingPages() && shown[k].IsImageValid())
                    received[k].push_back(shown[k].GetStaticsImage().size());
            },
            Qt::QueuedConnection);
    c.change(*model);
    ASSERT_TRUE(pageOperationsDone(*model));
    ASSERT_EQ(pageSizesOf(*model), c.after);

    // The size is worked out from the page's present index, so a handle that now shows another
    // page is measured against that page.
    const auto expected = [&](const Page& page) {
        const Size points =
            model->Operations().GetPageSize(static_cast<unsigned>(page.GetPageIndex()));
        return RequestedImageSize(PageViewSize(points, model->View().GetScaleData()),
                                  model->View().GetScaleData().screenScale);
    };
    // Settled once every page still in the document shows a picture received since.
    const auto settled = [&] {
        // A deleted page has a negative index and is not waited for. The others must have received
        // a new picture, since an old one could still be valid.
        for (std::size_t k = 0; k < shown.size(); ++k)
            if (shown[k].GetPageIndex() >= 0 && (received[k].empty() || !shown[k].IsImageValid()))
                return false;
        return true;
    };
    ASSERT_TRUE(QTest::qWaitFor(settled, 60000));
    for (std::size_t k = 0; k < shown.size(); ++k) {
        if (shown[k].GetPageIndex() < 0) continue;  // deleted
        SCOPED_TRACE(k);
        EXPECT_EQ(shown[k].GetPageIndex(),
                  model->GetPageData(shown[k].GetPageIndex()).GetPageIndex());
        // All pictures received are checked, not just the last, so a wrong page's picture fails
        // the test even if it is soon replaced.
        for (const QSize& size : received[k]) EXPECT_EQ(size, expected(shown[k]));
    }
}

// Without the first page, the heavy page goes from index 1 to 0 and the landscape page from 2 to
// 1. A late heavy picture filed under the old index 1 would then appear on the landscape page with
// the wrong size.
INSTANTIATE_TEST_SUITE_P(Table, RenumberWhileDrawing,
                         ::testing::Values(
                             // The heavy page's index goes to the landscape page.
                             RenumberCase{
                                 "delete the first page",
                                 [](PagesModel& m) { m.Operations().DeletePagesRequested({0}); },
                                 {QSizeF(612, 792), QSizeF(842, 595)}},
                             // The handles stay in place, and what they show changes.
                             RenumberCase{"move the last page first",
                                          [](PagesModel& m) { m.Operations().MovePages({2}, 0); },
                                          {QSizeF(842, 595), QSizeF(300, 400), QSizeF(612, 792)}}),
                         [](const ::testing::TestParamInfo<RenumberCase>& info) {
                             // GoogleTest accepts letters, digits and underscores in parameter
                             // names, so the spaces are replaced.
                             return QString(info.param.name).replace(' ', '_').toStdString();
                         });

TEST_F(PageOpsBridge, CustomImageHasExactlyTheAskedSize) {
    const auto drawn = [&](int page) {
        // The optional tells an answer with a null image apart from no answer yet.
        std::optional<QImage> image;
        model->Printing().RequestPageCustomImage(page, QSize(61, 80),
                                                 [&](const QImage& answer) { image = answer; });
        EXPECT_TRUE(QTest::qWaitFor([&] { return image.has_value(); }, 20000));
        return image.value_or(QImage());
    };
    EXPECT_EQ(drawn(1).size(), QSize(61, 80));
    // The three pages have indexes 0 to 2. For index 3 the callback must still come, with a null
    // image, so a caller is not left waiting.
    EXPECT_TRUE(drawn(3).isNull());
}

}  // namespace
