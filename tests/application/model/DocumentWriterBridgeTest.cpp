/*
 * Tests saving against real PDF files: pages are moved in the model, written out, and the results
 * are read back by their page sizes. The fixture writes and opens a document of five pages with
 * different widths, so any order can be recognised from the file alone. Page operations and saves
 * finish later, so the tests wait for them before they look at the model or the disk. Several
 * tests rewrite the file behind the model's back and check which error signal answers.
 */
#include <QAbstractItemModelTester>
#include <QFile>
#include <QSignalSpy>
#include <functional>
#include <optional>

#include "BackgroundWork.h"
#include "PagesModelBridgeFixture.h"
#include "SourceFile.h"
#include "Tools.h"
#include "model/DocumentWriter.h"
#include "model/PageOperations.h"

using namespace Kestrix::PDF;
using namespace Kestrix::PDF::Testing;
using Kestrix::ioPath;

namespace {

// Five pages told apart by their widths.
const std::vector<QSizeF> kFivePages{{200, 500}, {250, 500}, {300, 500}, {350, 500}, {400, 500}};

// Entry i names the original page that should now stand at position i: {4, 0, 1, 2, 3} gives the
// widths 400, 200, 250, 300, 350.
std::vector<QSizeF> inOrder(const std::vector<int>& order) {
    std::vector<QSizeF> sizes;
    for (int i : order) sizes.push_back(kFivePages[static_cast<std::size_t>(i)]);
    return sizes;
}

class SavingBridge : public PagesModelBridge {
protected:
    void SetUp() override {
        PagesModelBridge::SetUp();
        fivePages = dir.filePath("five-pages.pdf");
        writeDocument(fivePages, kFivePages);
        fiveId = open(fivePages);
        // A negative id means the document did not open, and no model can be made for it.
        ASSERT_GE(fiveId, 0);
        model = makeModel(fiveId);
    }

    QString fivePages;
    std::int64_t fiveId = -1;
    std::unique_ptr<PagesModel> model;
};

struct MoveOrder {
    std::vector<int> pages;
    // The row to insert before, counted before the pages are taken out. Moving {1, 3} to 2 puts
    // both in front of page 2 and gives 0, 1, 3, 2, 4; a value of 5, the page count, means the
    // end.
    int to;
    std::vector<int> order;
};

class MovedAndSaved : public SavingBridge, public ::testing::WithParamInterface<MoveOrder> {};

TEST_P(MovedAndSaved, ModelEngineAndSavedFileAgreeOnTheNewOrder) {
    const MoveOrder c = GetParam();
    // Checks the model's signals and indexes while rows move, and aborts at the first
    // inconsistency.
    QAbstractItemModelTester tester(model.get(),
                                    QAbstractItemModelTester::FailureReportingMode::Fatal);
    QVariantList pages;
    for (int row : c.pages) pages << row;
    model->Operations().MovePages(pages, c.to);
    // The move is carried out in the background, so the order may be read only after this wait.
    ASSERT_TRUE(pageOperationsDone(*model));

    EXPECT_EQ(pageSizesOf(*model), inOrder(c.order));
    const QString saved = dir.filePath("moved.pdf");
    ASSERT_TRUE(savedAs(*model, saved));
    EXPECT_FALSE(model->HasChanges());
    EXPECT_TRUE(Folvex::Test::QpdfAccepts(saved.toStdString()));
    EXPECT_EQ(pageSizesOf(saved), inOrder(c.order));
    // Save As must leave the file the document was opened from as it was.
    EXPECT_EQ(pageSizesOf(fivePages), kFivePages);
}

INSTANTIATE_TEST_SUITE_P(Table, MovedAndSaved,
                         ::testing::Values(MoveOrder{{1, 3}, 2, {0, 1, 3, 2, 4}},
                                           MoveOrder{{4}, 0, {4, 0, 1, 2, 3}},
                                           MoveOrder{{0, 1}, 5, {2, 3, 4, 0, 1}}));

TEST_F(SavingBridge, AfterSaveAsAPlainSaveWritesToTheNewFile) {
    const QString copy = dir.filePath("copy.pdf");
    model->Operations().MovePages({4}, 0);
    ASSERT_TRUE(pageOperationsDone(*model));
    ASSERT_TRUE(savedAs(*model, copy));
    // Moves by current row, not by original page: the order is 4, 0, 1, 2, 3 by now, so row 1 is
    // page 0 and the result is 0, 4, 1, 2, 3.
    model->Operations().MovePages({1}, 0);
    ASSERT_TRUE(pageOperationsDone(*model));
    ASSERT_TRUE(model->HasChanges());

    ASSERT_TRUE(saved(*model));
    EXPECT_FALSE(model->HasChanges());
    EXPECT_EQ(pageSizesOf(copy), inOrder({0, 4, 1, 2, 3}));
    EXPECT_EQ(pageSizesOf(fivePages), kFivePages);
    // After Save As the document belongs to the new file, which is why the plain save went there.
    EXPECT_EQ(QString::fromStdString(hub->GetDocumentPath(fiveId).string()), copy);
}

TEST_F(SavingBridge, AFailedSaveAsKeepsTheChangesAndTheDocumentsOwnFile) {
    model->Operations().MovePages({4}, 0);
    ASSERT_TRUE(pageOperationsDone(*model));
    QSignalSpy error(model.get(), &PagesModel::fileSaveError);

    // The folder does not exist, so the file cannot be created.
    EXPECT_FALSE(savedAs(*model, dir.filePath("no-such-folder/copy.pdf")));
    EXPECT_EQ(error.count(), 1);
    EXPECT_TRUE(model->HasChanges());
    EXPECT_EQ(QString::fromStdString(hub->GetDocumentPath(fiveId).string()), fivePages);
}

// A rebuild by another program rewrote the file in place: saving over it would write a mix.
TEST_F(SavingBridge, SaveOverAFileRewrittenElsewhereIsRefusedWithItsOwnError) {
    model->Operations().MovePages({4}, 0);
    ASSERT_TRUE(pageOperationsDone(*model));
    writeDocument(fivePages, {{100, 100}, {120, 100}});
    // The other program's exact bytes, kept to prove at the end that the refused save did not
    // touch them.
    const QByteArray theirs = [&] {
        QFile file(fivePages);
        file.open(QIODevice::ReadOnly);
        return file.readAll();
    }();
    QSignalSpy changed(model.get(), &PagesModel::fileChangedOnDiskError);
    QSignalSpy failed(model.get(), &PagesModel::fileSaveError);
    EXPECT_FALSE(saved(*model));
    EXPECT_EQ(changed.count(), 1);
    // This case has its own signal, and the general save error must not be raised along with it.
    EXPECT_EQ(failed.count(), 0);
    EXPECT_TRUE(model->HasChanges());
    QFile file(fivePages);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), theirs);
}

// Read from its file itself (no private copy), a document whose file another program rewrote
// in place would write a mix of both versions anywhere: every road refuses with the error that
// says to open the file again, never one that suggests saving elsewhere.
TEST_F(SavingBridge, EveryWriteFromAFileRewrittenInPlaceAsksToOpenItAgain) {
    namespace Pdfium = Kestrix::PDF::Pdfium;
    const QString direct = dir.filePath("direct.pdf");
    const QString copy = dir.filePath("copy.pdf");
    const struct {
        const char* name;
        // The roads answer in different ways, so their results are dropped and the signals below
        // decide.
        std::function<void(PagesModel&)> write;
    } roads[] = {
        {"Save", [](PagesModel& m) { saved(m); }},
        {"Save As", [&](PagesModel& m) { savedAs(m, copy); }},
        {"copy for merging", [&](PagesModel& m) { copyWritten(m, copy); }},
        {"page export",
         [&](PagesModel& m) {
             m.Writer().SavePagesToDocumentRequested({0, 1}, QUrl::fromLocalFile(copy));
         }},
    };
    for (const auto& road : roads) {
        writeDocument(direct, kFivePages);
        // Pinned just while this document is opened, then set back so that later opens are not
        // affected.
        Pdfium::PinSourcePlacement(Pdfium::SourcePlacement::FileItself);
        const std::int64_t id = open(direct);
        Pdfium::PinSourcePlacement(Pdfium::SourcePlacement::ByRoom);
        ASSERT_GE(id, 0) << road.name;
        // Lets the work started by opening finish, so the rewrite below surely comes after it.
        Pdfium::FinishBackgroundWork();
        const auto edited = makeModel(id);
        edited->Operations().MovePages({4}, 0);
        ASSERT_TRUE(pageOperationsDone(*edited)) << road.name;
        writeDocument(direct, {{100, 100}, {120, 100}});

        QSignalSpy rewritten(edited.get(), &PagesModel::sourceRewrittenError);
        QSignalSpy changed(edited.get(), &PagesModel::fileChangedOnDiskError);
        QSignalSpy failed(edited.get(), &PagesModel::fileSaveError);
        QSignalSpy unknown(edited.get(), &PagesModel::unknownError);
        road.write(*edited);
        // Page export returns before it has answered, so the signal is awaited, for up to 60
        // seconds.
        EXPECT_TRUE(QTest::qWaitFor([&] { return rewritten.count() == 1; }, 60000)) << road.name;
        EXPECT_EQ(changed.count() + failed.count() + unknown.count(), 0) << road.name;
        EXPECT_TRUE(edited->HasChanges()) << road.name;
        EXPECT_EQ(pageSizesOf(direct), (std::vector<QSizeF>{{100, 100}, {120, 100}})) << road.name;
        // A refused write may not leave a target file behind. All roads share this path, so a
        // leftover would also spoil the next round.
        EXPECT_FALSE(QFile::exists(copy)) << road.name;
        // Waits until the document is closed, because the next round writes and opens the same
        // path again.
        hub->CloseDoument(id).get();
    }
}

// The window goes on while the worker writes: the save answers later, and an edit made before
// the answer is not taken for saved.
TEST_F(SavingBridge, ASaveAnswersLaterAndAnEditMadeMeanwhileStaysUnsaved) {
    ASSERT_TRUE(pageInfosArrived(*model));
    model->SetHasChanges(true);
    // Keeps the save from finishing until Release(), so the text below is certain to be added
    // while it is still under way.
    WorkerHold hold(*hub, fiveId);
    // Stays empty until the answer comes, which keeps "not answered yet" apart from "not written".
    std::optional<bool> answer;
    QSignalSpy saving(&model->Writer(), &DocumentWriter::savingChanged);
    model->Writer().SaveDocument([&answer](bool written) { answer = written; });
    EXPECT_TRUE(model->Writer().IsSaving());
    model->Objects().AddText(0, "later", "Arial", "Regular", 12, Qt::black, 10, 10);

    hold.Release();
    ASSERT_TRUE(QTest::qWaitFor([&] { return answer.has_value(); }, 60000));
    EXPECT_TRUE(*answer);
    EXPECT_FALSE(model->Writer().IsSaving());
    // Once when saving began and once when it ended.
    EXPECT_EQ(saving.count(), 2);
    EXPECT_TRUE(model->HasChanges()) << "the text came after the save";

    // A second save picks up the late text, and only then is nothing left unsaved.
    ASSERT_TRUE(saved(*model));
    EXPECT_FALSE(model->HasChanges());
}

TEST_F(SavingBridge, TemporaryCopyHasTheEditsWhileTheDocumentStaysBoundToItsFile) {
    model->Operations().MovePages({4}, 0);
    ASSERT_TRUE(pageOperationsDone(*model));
    const QString temp = dir.filePath("temp-copy.pdf");

    ASSERT_TRUE(copyWritten(*model, temp));
    EXPECT_TRUE(Folvex::Test::QpdfAccepts(temp.toStdString()));
    EXPECT_EQ(pageSizesOf(temp), inOrder({4, 0, 1, 2, 3}));
    // Writing a copy is not a save: the edits still count as unsaved and the document keeps its
    // own path.
    EXPECT_TRUE(model->HasChanges());
    EXPECT_FALSE(model->containsTempDoc());
    EXPECT_EQ(QString::fromStdString(hub->GetDocumentPath(fiveId).string()), fivePages);
}

}  // namespace
