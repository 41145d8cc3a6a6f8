/*
 * Drives page operations on the real hub and checks their result twice, in the live model and in a
 * file saved from it and read back. Operations finish later than the call that starts them, so
 * each check first waits for pageOperationsDone. Pages are recognised by their sizes, which is why
 * the documents use different ones.
 */
#include <QAbstractItemModelTester>
#include <QImage>
#include <QProcess>
#include <QSignalSpy>
#include <optional>

#include "PagesModelBridgeFixture.h"

using namespace Kestrix::PDF;
using namespace Kestrix::PDF::Testing;

namespace {

// Neither size occurs in kPageSizes, so inserted pages can be told from the original three.
const std::vector<QSizeF> kTwoPages{{300, 300}, {400, 300}};

class PageOpsBridge : public PagesModelBridge {
protected:
    // The base has to run first: it writes and opens the document whose id the model needs.
    void SetUp() override {
        PagesModelBridge::SetUp();
        model = makeModel(documentId);
    }

    // Builds the argument the append methods take: a list of file URLs under "urls" and the way of
    // opening under "method".
    QVariantMap opening(const QStringList& files) {
        QVariantList urls;
        for (const QString& file : files) urls << QUrl::fromLocalFile(file);
        return {{"urls", urls}, {"method", "MENU"}};
    }

    std::unique_ptr<PagesModel> model;
};

// Every operation leaves the model, the engine document and the file saved from it agreeing.
TEST_F(PageOpsBridge, ModelAndSavedFileAgreeAfterEachOperation) {
    // Watches the model's signals and indexes throughout the test and aborts on the first
    // inconsistency, such as rows changed without notice.
    QAbstractItemModelTester tester(model.get(),
                                    QAbstractItemModelTester::FailureReportingMode::Fatal);
    const QString two = dir.filePath("two.pdf");
    writeDocument(two, kTwoPages);
    const QString picture = dir.filePath("picture.png");
    QImage(40, 20, QImage::Format_RGB32).save(picture);
    // The picture's page size is measured by opening the file, so the test does not depend on how
    // pixels are turned into points.
    const QSizeF pictureSize = pageSizesOf(picture).at(0);
    const QSizeF a4 = kPageSizes[0], letter = kPageSizes[1], wide = kPageSizes[2];

    // Steps build on one another: sizes is the whole document after this step and all those before
    // it, so their order cannot be changed.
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
             // Both indices refer to the six pages before the deletion: 5 is the wide page and 0
             // the A4 page. Removing 0 first and then counting anew would miss the last page.
             model->DeletePagesRequested({5, 0});
         },
         {kTwoPages[0], kTwoPages[1], pictureSize, letter}},
        {"blank page first",
         [&] { model->AddBlankPage(0); },
         {a4, kTwoPages[0], kTwoPages[1], pictureSize, letter}},
        {"turn page 2 and 4",
         [&] {
             // Indices start at 0. A quarter turn swaps the sides, so 400 by 300 becomes 300 by
             // 400 and the letter page becomes 792 by 612.
             model->RotatePagesRequested({2, 4}, true);
         },
         {a4, kTwoPages[0], QSizeF(300, 400), pictureSize, QSizeF(792, 612)}},
        {"half turn keeps the order",
         [&] { model->ReversePagesRequested({0}); },
         {a4, kTwoPages[0], QSizeF(300, 400), pictureSize, QSizeF(792, 612)}},
        {"move the letter page first",
         [&] { model->MovePages({4}, 0); },
         {QSizeF(792, 612), a4, kTwoPages[0], QSizeF(300, 400), pictureSize}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.run();
        ASSERT_TRUE(pageOperationsDone(*model));
        EXPECT_EQ(pageSizesOf(*model), step.sizes);
        const QString saved = dir.filePath("saved.pdf");
        ASSERT_TRUE(model->SaveDocumentAs(saved));
        EXPECT_EQ(pageSizesOf(saved), step.sizes);
        for (int i = 0; i < model->rowCount(); ++i)
            EXPECT_EQ(model->GetPageData(i).GetPageIndex(), i);
    }
}

TEST_F(PageOpsBridge, AProtectedFileGoesInOnlyWithItsPassword) {
    const QString plain = dir.filePath("plain.pdf");
    const QString locked = dir.filePath("locked.pdf");
    writeDocument(plain, kTwoPages);
    // Needs the qpdf program on the path; "user" is the password that opens the file.
    ASSERT_EQ(QProcess::execute("qpdf", {"--encrypt", "user", "owner", "256", "--", plain, locked}),
              0);
    struct Case {
        std::optional<std::string> answer;
        int rows;
    };
    // The model is shared by both cases, so the declined one comes first and must leave its 3 rows
    // and unchanged state; the password then adds 2 pages, giving 5.
    for (const Case& c : {Case{std::nullopt, 3}, Case{std::string("user"), 5}}) {
        SCOPED_TRACE(c.answer.value_or("declined"));
        QStringList asked;
        model->SetAskPassword([&](const QString& path) {
            asked << path;
            return c.answer;
        });
        QSignalSpy failed(model.get(), &PagesModel::appendError);

        model->appendFiles(opening({locked}));
        ASSERT_TRUE(pageOperationsDone(*model));

        EXPECT_EQ(asked, QStringList{locked});
        EXPECT_EQ(failed.count(), 0) << "a declined password is the user's own choice";
        EXPECT_EQ(model->rowCount(), c.rows);
        EXPECT_EQ(model->HasChanges(), c.rows > 3);
    }
    // The inserted pages follow the original three, so the comparison starts at index 3.
    const std::vector<QSizeF> sizes = pageSizesOf(*model);
    EXPECT_EQ(std::vector<QSizeF>(sizes.begin() + 3, sizes.end()), kTwoPages);
}

TEST_F(PageOpsBridge, CustomImageHasExactlyTheAskedSize) {
    // 61 by 80 does not match the letter page's proportions exactly, so a result that merely
    // fitted inside could be smaller. Index 3 is past the last page and gives a null image.
    EXPECT_EQ(model->GetPageCustomImage(1, QSize(61, 80)).size(), QSize(61, 80));
    EXPECT_TRUE(model->GetPageCustomImage(3, QSize(61, 80)).isNull());
}

}  // namespace
