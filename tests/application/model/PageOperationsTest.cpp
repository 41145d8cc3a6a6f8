/*
 * Runs the page operations of a PagesModel against a mocked provider, checking both what reaches
 * the engine and what the rows, stored information, handles and signals look like afterwards. A
 * typical test sets its expectations, builds a model of known size, attaches signal spies, asks
 * for an operation and waits in pageOperationsDone before it checks anything. The wait matters
 * because operations are queued and finish asynchronously. The parameterised fixtures and
 * AppendFiles build on PageOps; AppendFiles adds fake source files whose imports make the engine's
 * page count grow.
 */
#include <statistics/IFileOpenedTrackable.h>

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <map>
#include <optional>
#include <thread>

#include "PagesModelFixture.h"
#include "WorkerAnswers.h"
#include "model/PageOperations.h"

using namespace Kestrix::PDF;
using namespace Kestrix::PDF::Testing;
using ::testing::_;
using ::testing::AnyNumber;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::Return;

namespace {

// Helpers shared by the operation tests. Indexes are renumbered after a change, so a page's
// identity is followed through its stored width instead.
class PageOps : public PagesModelTest {
protected:
    // A model of `count` pages whose information has arrived.
    void MakeModelOf(int count) {
        // The count must be in place before MakeModel, because the model takes its number of rows
        // from it.
        ON_CALL(provider(), GetPageCount(kDocumentId)).WillByDefault(Return(count));
        MakeModel();
        for (int i = 0; i < count; ++i) DeliverInfo(static_cast<std::uint32_t>(i), a4Info());
    }

    // Keeps the order of the rows, so an unsorted list reaches the model unsorted and the sorting
    // is left to the code under test.
    static QVariantList toList(const std::vector<int>& rows) {
        QVariantList result;
        for (int row : rows) result << row;
        return result;
    }

    // A stored width of 0 stands for information that was dropped or has not been read yet. A row
    // out of range makes at() throw rather than read past the end.
    bool infoCleared(int row) {
        return data().GetPagesInfo().at(static_cast<std::size_t>(row)).size.width == 0;
    }

    double storedWidth(int row) {
        return data().GetPagesInfo().at(static_cast<std::size_t>(row)).size.width;
    }

    // Tells pages apart by their stored widths: page i is 100 + i points wide.
    void DeliverDistinctInfo(int count) {
        // Replaces the equal A4 sizes that MakeModelOf delivered, so it has to run after it.
        // Deleting pages 1 and 3 of five then leaves 100, 102 and 104, which shows exactly which
        // pages went.
        for (int i = 0; i < count; ++i) {
            const double width = 100 + i;
            DeliverInfo(static_cast<std::uint32_t>(i),
                        {Pdfium::IPage::Rotate0, Rect{0, 842, width, 0}, Size{width, 842}});
        }
    }

    // Checks that each handle knows its current row and that the three stored lists have as many
    // entries as the model has rows.
    void ExpectHandlesNumberedByPosition() {
        for (int i = 0; i < model->rowCount(); ++i) {
            EXPECT_EQ(page(i).GetPageIndex(), i);
            EXPECT_EQ(preview(i).GetPageIndex(), i);
        }
        // The loop stops at rowCount, so it would miss an entry left over behind the last row;
        // comparing the sizes catches that.
        EXPECT_EQ(data().GetPages().size(), static_cast<std::size_t>(model->rowCount()));
        EXPECT_EQ(data().GetPreviews().size(), static_cast<std::size_t>(model->rowCount()));
        EXPECT_EQ(data().GetPagesInfo().size(), static_cast<std::size_t>(model->rowCount()));
    }

    // The row signals carry the parent, the first row and the last row, hence arguments 1 and 2.
    // Both ends are inclusive: {3, 3} is one row.
    static std::vector<std::pair<int, int>> ranges(const QSignalSpy& spy) {
        std::vector<std::pair<int, int>> result;
        for (const auto& signal : spy)
            result.emplace_back(signal.at(1).toInt(), signal.at(2).toInt());
        return result;
    }
};

// A move within six pages. The target counts positions before the move, so the block's new
// position is the target less the moved pages in front of it: pages 1 and 2 dropped at 5 land at 5
// - 2 = 3.
struct MoveCase {
    std::vector<int> pages;
    int to;
    std::vector<std::uint32_t> sentPages;  // empty: nothing reaches the engine
    // Inclusive bounds of the rows whose information is expected to be cleared. They may reach
    // past the block: pages 1 and 2 land on rows 3 and 4, yet row 5 is in the range too. Rejected
    // moves leave these fields unread.
    int firstChanged;
    int lastChanged;
    int newPosition;
};

class MovePages : public PageOps, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(MovePages, ClearsTheRangeWhoseContentChangedAndUpdatesTheMovedBlock) {
    const MoveCase c = GetParam();
    // This one value selects the engine expectation and the checks further down, so a rejected
    // case needs no flag of its own.
    const bool moves = !c.sentPages.empty();
    // The engine is expected to get the pages in ascending order but the target as given: {3, 1}
    // dropped at 2 is sent as {1, 3} and 2.
    if (moves)
        EXPECT_CALL(provider(), MovePages(kDocumentId, ElementsAreArray(c.sentPages),
                                          static_cast<std::uint32_t>(c.to)))
            .WillOnce([](auto&&...) { return ready(); });
    else
        EXPECT_CALL(provider(), MovePages(_, _, _)).Times(0);
    MakeModelOf(6);
    // Attached only after the model is filled, so that signals from the delivery of the page
    // information are not counted.
    QSignalSpy changed(model.get(), &PagesModel::dataChanged);
    model->Operations().MovePages(toList(c.pages), c.to);
    // The operation is still pending when MovePages returns; checking before this point would see
    // the old state.
    ASSERT_TRUE(pageOperationsDone(*model));

    EXPECT_EQ(model->HasChanges(), moves);
    if (!moves) {
        EXPECT_EQ(changed.count(), 0);
        return;
    }
    // Handles keep their row numbers, since only the content behind them moves. Rows outside the
    // range must still have their A4 information.
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(infoCleared(i), i >= c.firstChanged && i <= c.lastChanged);
        EXPECT_EQ(page(i).GetPageIndex(), i);
        EXPECT_EQ(preview(i).GetPageIndex(), i);
    }
    // The first signal covers the cleared range and the second starts at the moved block. A
    // rejected move has already returned above and sends neither.
    ASSERT_EQ(changed.count(), 2);
    EXPECT_EQ(changed.at(0).at(0).toModelIndex().row(), c.firstChanged);
    EXPECT_EQ(changed.at(0).at(1).toModelIndex().row(), c.lastChanged);
    EXPECT_EQ(changed.at(1).at(0).toModelIndex().row(), c.newPosition);
}

// For {3, 1} dropped at 2, only page 1 lies before the target, so the block starts at 2 - 1 = 1.
// Page 0 dropped at 6 ends on row 6 - 1 = 5. Row 9 does not exist among six pages, so nothing is
// sent.
INSTANTIATE_TEST_SUITE_P(
    Table, MovePages,
    ::testing::Values(MoveCase{{1, 2}, 5, {1, 2}, 1, 5, 3}, MoveCase{{4}, 0, {4}, 0, 4, 0},
                      // Unsorted and straddling the target: the block lands where dropped.
                      MoveCase{{3, 1}, 2, {1, 3}, 1, 4, 1},
                      // To the end is a valid target; one past it is not.
                      MoveCase{{0}, 6, {0}, 0, 5, 5}, MoveCase{{0}, 7, {}, 0, 0, 0},
                      MoveCase{{1}, -1, {}, 0, 0, 0}, MoveCase{{9}, 2, {}, 0, 0, 0}));

enum class Turn { Clockwise, CounterClockwise, Half };

// The listed rows must lie within 0 to 3 and leave out row 1, which the test uses as its page that
// was not turned.
struct RotateCase {
    Turn turn;
    std::vector<int> pages;
    IPDFProvider::PageRotation sent;
};

class RotatePages : public PageOps, public ::testing::WithParamInterface<RotateCase> {};

TEST_P(RotatePages, TurnsEachListedPageAndRefreshesOnlyItsInformation) {
    const RotateCase c = GetParam();
    const IPDFProvider::PageInfo turned{Pdfium::IPage::Rotate90, Rect{0, 595, 842, 0},
                                        Size{842, 595}};
    // Every turn, then the new information of each turned page.
    ::testing::InSequence order;
    // The sequence object stays in scope, so both loops feed one strict order. For pages {0, 2}
    // that is turn 0, turn 2, read 0, read 2; reading a page between the turns would fail.
    for (int row : c.pages)
        EXPECT_CALL(provider(), RotatePage(kDocumentId, static_cast<std::uint32_t>(row), c.sent))
            .WillOnce([](auto&&...) { return ready(); });
    for (int row : c.pages)
        EXPECT_CALL(provider(), GetPageInfo(kDocumentId, static_cast<std::uint32_t>(row)))
            .WillOnce([&](auto&&...) { return ready(turned); });
    MakeModelOf(4);
    // Gives every page a valid image first. Otherwise the later check that a turned page's image
    // is invalid would pass without the rotation doing anything.
    for (int i = 0; i < 4; ++i) {
        page(i).Activate();
        page(i).GetStaticsImage();
        DeliverImage(static_cast<std::uint32_t>(i), IPageInfoObserver::PageView);
        ASSERT_TRUE(page(i).IsImageValid());
    }

    QSignalSpy rotated(model.get(), &PagesModel::pagesRotated);
    // A half turn has its own entry point, while quarter turns share one whose flag is true for
    // clockwise.
    if (c.turn == Turn::Half)
        model->Operations().ReversePagesRequested(toList(c.pages));
    else
        model->Operations().RotatePagesRequested(toList(c.pages), c.turn == Turn::Clockwise);
    ASSERT_TRUE(pageOperationsDone(*model));

    EXPECT_TRUE(model->HasChanges());
    EXPECT_EQ(model->rowCount(), 4);
    // The width goes from 595 to 842 because the information is read again after the turn. The old
    // image no longer matches the page and has to be invalid.
    for (int row : c.pages) {
        EXPECT_EQ(storedWidth(row), 842);
        EXPECT_FALSE(page(row).IsImageValid());
        // The view rebuilds the page's transformer from the new information.
        EXPECT_TRUE(model->GetPageData(row).GetTransformer() ==
                    CoordinatesTransformer(Pdfium::IPage::Rotate90, QRectF(0, 0, 842, 595), 1.0,
                                           kLinuxDpi));
    }
    EXPECT_EQ(storedWidth(1), 595);  // never listed
    // The view refits a turned page once its new size is in.
    ASSERT_EQ(rotated.count(), 1);
    // One signal carries the whole list, in the order asked. The case without pages expects it as
    // well, with an empty list.
    EXPECT_EQ(rotated.at(0).at(0).toList(), toList(c.pages));
}

INSTANTIATE_TEST_SUITE_P(
    Table, RotatePages,
    ::testing::Values(RotateCase{Turn::Clockwise, {0, 2}, IPDFProvider::RotateClockwise},
                      RotateCase{Turn::CounterClockwise, {3}, IPDFProvider::RotateCounterClockwise},
                      RotateCase{Turn::Half, {3}, IPDFProvider::RotateHalfTurn},
                      // An empty list still marks the document changed.
                      RotateCase{Turn::Clockwise, {}, IPDFProvider::RotateClockwise}));

// Going from the largest row down keeps the remaining numbers valid: removing row 1 first would
// turn the old row 3 into row 2.
TEST_F(PageOps, DeletingRemovesTheRowsLargestFirstAndRetiresTheirHandles) {
    EXPECT_CALL(provider(), DeletePages(kDocumentId, ElementsAre(3u, 1u))).WillOnce([](auto&&...) {
        return ready();
    });
    MakeModelOf(5);
    DeliverDistinctInfo(5);
    // A view item still holds the handle of page 1 while the row goes away.
    Page removed = page(1);
    // Activated so that deactivating it later would have something to cancel if the handle still
    // named a page.
    removed.Activate();
    UI::Preview removedThumbnail = preview(1);
    QSignalSpy removedRows(model.get(), &PagesModel::rowsRemoved);

    model->Operations().DeletePagesRequested({3, 1});
    ASSERT_TRUE(pageOperationsDone(*model));

    // Each row is removed by a signal of its own, and the order of the signals matches the order
    // sent to the engine.
    EXPECT_EQ(ranges(removedRows), (std::vector<std::pair<int, int>>{{3, 3}, {1, 1}}));
    ASSERT_EQ(model->rowCount(), 3);
    ExpectHandlesNumberedByPosition();
    // Pages 0, 2 and 4 of the original five remain, recognisable by 100 plus their old index.
    EXPECT_EQ(storedWidth(0), 100);
    EXPECT_EQ(storedWidth(1), 102);
    EXPECT_EQ(storedWidth(2), 104);
    EXPECT_TRUE(model->HasChanges());
    // Its item going away later must not cancel the requests of the page now at index 1.
    EXPECT_CALL(provider(), CancelAsyncTasks(_, _, _)).Times(0);
    removed.Deactivate();
    removedThumbnail.Deactivate();
    // A retired handle has index -1, so it cannot be mistaken for the page that has taken over its
    // old row.
    EXPECT_EQ(removed.GetPageIndex(), -1);
    EXPECT_EQ(removedThumbnail.GetPageIndex(), -1);
}

// The bridge answers by page index: what was asked under the old page numbers must neither be
// drawn after the deletion (it would be another page, at this page's size) nor land after it.
TEST_F(PageOps, ADeletionCancelsWhatWasAskedAndAsksAgainOnlyOnceTheRowsFollow) {
    using ::testing::Expectation;
    // The mock tries the newest matching expectation first. This broad one therefore only catches
    // cancellations that the two specific ones below do not match, and those two must each be met
    // once.
    EXPECT_CALL(provider(), CancelAsyncTasks(_, _, _)).Times(AnyNumber());
    const Expectation pageCancelled =
        EXPECT_CALL(provider(), CancelAsyncTasks(kDocumentId, 1u, IPageInfoObserver::PageView));
    const Expectation thumbnailCancelled = EXPECT_CALL(
        provider(), CancelAsyncTasks(kDocumentId, 2u, IPageInfoObserver::ThumbnailView));
    // Both requests must be cancelled before the engine deletes anything, because after that their
    // indexes name other pages.
    EXPECT_CALL(provider(), DeletePages(kDocumentId, ElementsAre(0u)))
        .After(pageCancelled, thumbnailCancelled)
        .WillOnce([](auto&&...) { return ready(); });
    std::vector<std::pair<std::uint32_t, IPageInfoObserver::ViewType>> asked;
    // Logs each render request with the index it was asked under, so requests from before and
    // after the deletion can be told apart.
    ON_CALL(provider(), GeneratePageImageAsync(kDocumentId, _, _, _, _))
        .WillByDefault([&](const std::int64_t&, std::uint32_t index, int, int,
                           IPageInfoObserver::ViewType view) { asked.emplace_back(index, view); });
    MakeModelOf(3);
    page(1).Activate();
    page(1).GetStaticsImage();
    page(2).Activate();  // shown, not painted yet
    preview(2).Activate();
    preview(2).GetImage();
    // One request for page 1 and one for thumbnail 2. Page 2 is active but nobody has asked for
    // its image, so it adds none.
    ASSERT_EQ(asked.size(), 2u);
    // A copy of the handle taken before the deletion; it has to follow its page to the new row.
    Page moving = page(1);

    model->Operations().DeletePagesRequested({0});
    // Although the mock's answer is ready at once, the deletion is completed only later, which
    // leaves a window for the steps below.
    ASSERT_TRUE(model->Operations().IsChangingPages());
    // An invalid image would normally be asked for again on the next read; while pages are
    // changing, that request must be held back.
    moving.MarkImageAsInvalid();
    moving.GetStaticsImage();
    // The render of page 1 ends while the deletion is under way.
    std::thread worker([&] {
        QImage image(4, 4, QImage::Format_ARGB32);
        data().OnPageImageRendered(kDocumentId, 1, IPageInfoObserver::PageView, image);
    });
    // Joining makes sure the worker's report has been made while the deletion is still pending, so
    // the test does not depend on thread timing.
    worker.join();
    EXPECT_EQ(asked.size(), 2u) << "nothing is asked under the old page numbers";
    ASSERT_TRUE(pageOperationsDone(*model));

    ASSERT_EQ(model->rowCount(), 2);
    // Old page 1 moves up to row 0 and old page 2 to row 1. The requests logged after the first
    // two must use these new numbers.
    EXPECT_EQ(moving.GetPageIndex(), 0);
    EXPECT_FALSE(page(1).IsImageValid()) << "old page 1's picture landed on old page 2";
    // Every page and thumbnail shown asks again under its new index.
    EXPECT_THAT(std::vector(asked.begin() + 2, asked.end()),
                ::testing::UnorderedElementsAre(std::pair(0u, IPageInfoObserver::PageView),
                                                std::pair(1u, IPageInfoObserver::PageView),
                                                std::pair(1u, IPageInfoObserver::ThumbnailView)));
}

// A second operation asked while the first is under way runs after it, against the pages the
// first left: the user asked it of what was shown once the first was done.
TEST_F(PageOps, OperationsAskedInARowRunOneAfterTheOtherInOrder) {
    std::vector<std::string> sent;
    // Holds the first operation open until the test fulfils it, so the queue can be observed while
    // it is blocked.
    BridgePromise<void> deletion;
    EXPECT_CALL(provider(), DeletePages(kDocumentId, ElementsAre(0u))).WillOnce([&](auto&&...) {
        sent.push_back("delete 0");
        return deletion.get_future();
    });
    // Index 1 is counted after the deletion: of the pages 0, 1 and 2, it now names old page 2.
    EXPECT_CALL(provider(), RotatePage(kDocumentId, 1u, IPDFProvider::RotateClockwise))
        .WillOnce([&](auto&&...) {
            sent.push_back("turn 1");
            return ready();
        });
    // Two pages are left after the deletion, so position 2 is the end of the document.
    EXPECT_CALL(provider(), AddBlankPage(kDocumentId, 2u, 595, 842)).WillOnce([&](auto&&...) {
        sent.push_back("blank at 2");
        return ready();
    });
    MakeModelOf(3);
    DeliverDistinctInfo(3);

    // All three are asked before any has finished, and the later two already use the numbering the
    // deletion will leave.
    model->Operations().DeletePagesRequested({0});
    model->Operations().RotatePagesRequested({1}, true);
    model->Operations().AddBlankPage(2);
    // Gives a wrongly started second operation the chance to run and show up in the log.
    QCoreApplication::processEvents();
    EXPECT_EQ(sent, std::vector<std::string>{"delete 0"}) << "the others wait for the deletion";
    EXPECT_EQ(model->rowCount(), 3) << "the rows follow the engine's answer";

    // Ends the deletion; the wait that follows lets the queued operations run to their end.
    deletion.set_value();
    ASSERT_TRUE(pageOperationsDone(*model));
    EXPECT_EQ(sent, (std::vector<std::string>{"delete 0", "turn 1", "blank at 2"}));
    ASSERT_EQ(model->rowCount(), 3);
    ExpectHandlesNumberedByPosition();
    // Old page 1 kept its width of 101. Old page 2 had 102, so the 595 now on row 1 can only come
    // from a new read.
    EXPECT_EQ(storedWidth(0), 101);
    EXPECT_EQ(storedWidth(1), 595) << "turned: its information read anew";
    EXPECT_TRUE(infoCleared(2));  // the blank page, not read yet
    EXPECT_TRUE(model->HasChanges());
}

TEST_F(PageOps, DeletingNothingTouchesNeitherEngineNorFlag) {
    // Neither an empty list nor row 7 of a three-page model may lead to a call, since neither
    // names a page to delete.
    EXPECT_CALL(provider(), DeletePages(_, _)).Times(0);
    MakeModelOf(3);
    model->Operations().DeletePagesRequested({});
    model->Operations().DeletePagesRequested({7});
    ASSERT_TRUE(pageOperationsDone(*model));
    EXPECT_EQ(model->rowCount(), 3);
    EXPECT_FALSE(model->HasChanges());
}

// Valid positions run from 0 up to and including the page count. With three pages, 3 appends and 4
// is refused.
struct InsertCase {
    int at;
    bool inserts;
};

class AddBlankPage : public PageOps, public ::testing::WithParamInterface<InsertCase> {};

TEST_P(AddBlankPage, InsertsAnA4PageAtAValidPositionOnly) {
    const InsertCase c = GetParam();
    if (c.inserts)
        EXPECT_CALL(provider(),
                    AddBlankPage(kDocumentId, static_cast<std::uint32_t>(c.at), 595, 842))
            .WillOnce([](auto&&...) { return ready(); });
    else
        EXPECT_CALL(provider(), AddBlankPage(_, _, _, _)).Times(0);
    MakeModelOf(3);
    DeliverDistinctInfo(3);
    QSignalSpy inserted(model.get(), &PagesModel::rowsInserted);

    model->Operations().AddBlankPage(c.at);
    ASSERT_TRUE(pageOperationsDone(*model));

    EXPECT_EQ(model->HasChanges(), c.inserts);
    if (!c.inserts) {
        EXPECT_EQ(model->rowCount(), 3);
        EXPECT_EQ(inserted.count(), 0);
        return;
    }
    EXPECT_EQ(ranges(inserted), (std::vector<std::pair<int, int>>{{c.at, c.at}}));
    ASSERT_EQ(model->rowCount(), 4);
    ExpectHandlesNumberedByPosition();
    // The new row starts without information, even though its size was just sent to the engine.
    EXPECT_TRUE(infoCleared(c.at));
    // The second counter advances only on rows that existed before. With the blank page at 0, rows
    // 1, 2 and 3 must hold 100, 101 and 102.
    for (int row = 0, original = 0; row < 4; ++row) {
        if (row == c.at) continue;
        EXPECT_EQ(storedWidth(row), 100 + original++);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, AddBlankPage,
                         ::testing::Values(InsertCase{0, true}, InsertCase{3, true},
                                           InsertCase{4, false}, InsertCase{-1, false}));

TEST_F(PageOps, CopyingFromAnEmptyOrMissingSourceInsertsNothing) {
    // A source without pages and one whose count is -1 are both dropped before the import, so the
    // document stays unchanged.
    EXPECT_CALL(provider(), ImportAllPages(_, _, _)).Times(0);
    ON_CALL(provider(), GetPageCount(7)).WillByDefault(Return(0));
    ON_CALL(provider(), GetPageCount(8)).WillByDefault(Return(-1));
    MakeModelOf(3);
    QSignalSpy inserted(model.get(), &PagesModel::rowsInserted);

    model->Operations().CopyPagesFrom(7, 1);
    model->Operations().CopyPagesFrom(8, 1);
    ASSERT_TRUE(pageOperationsDone(*model));

    EXPECT_EQ(inserted.count(), 0);
    EXPECT_EQ(model->rowCount(), 3);
    EXPECT_FALSE(model->HasChanges());
}

// Keeps a copy of each reported map, so a test can look at the fields of every opened file.
class RecordingTracker : public Statistics::IFileOpenedTrackable {
public:
    void SetTracker(const Kestrix::Tracking::ApplicationTrackerPtr&) override {}
    void TrackFileOpened(const QVariantMap& openingMap) override { maps.push_back(openingMap); }
    std::vector<QVariantMap> maps;
};

class AppendFiles : public PageOps {
protected:
    void SetUp() override {
        PageOps::SetUp();
        ASSERT_TRUE(dir.isValid());
        // The fixture's pointer hands the tracker to the model, while recorder keeps the concrete
        // type so that tests can read its maps.
        tracker = recorder;
        // The files are empty and only need to exist; their behaviour comes from the provider
        // below. A name not in this list, such as missing.pdf, has no file at all.
        for (const char* name : {"a.pdf", "b.pdf", "locked.pdf", "refused.pdf"}) {
            QFile file(dir.filePath(name));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
        // a.pdf (2 pages) and b.pdf (3 pages) open; locked.pdf (1 page) with "secret" only;
        // refused.pdf (2 pages) opens, but the engine copies none of its pages.
        ON_CALL(provider(), OpenDocument(_, _))
            .WillByDefault([](const Kestrix::ioPath& path, const std::string& password) {
                // The file name alone decides the answer. Without the right password locked.pdf
                // gives id -1 with the flag set, whereas an unknown name gives -1 with the flag
                // clear, and only the first leads to a password question.
                const std::string name = path.filename();
                if (name == "locked.pdf")
                    return ready(password == "secret" ? IPDFProvider::OpenDocInfo{12, false}
                                                      : IPDFProvider::OpenDocInfo{-1, true});
                const std::int64_t id = name == "a.pdf"         ? 10
                                        : name == "b.pdf"       ? 11
                                        : name == "refused.pdf" ? 13
                                                                : -1;
                return ready(IPDFProvider::OpenDocInfo{id, false});
            });
        for (const auto& [id, pages] : sourcePages)
            ON_CALL(provider(), GetPageCount(id)).WillByDefault(Return(pages));
        // Imports that an expectation matches without an action of its own fall back to this, so
        // the page count grows in those tests too.
        ON_CALL(provider(), ImportAllPages(_, _, _))
            .WillByDefault([this](const std::int64_t& source, auto&&...) {
                // Source 13 also answers ready but leaves the count alone, so the refusal shows
                // only in a page count that did not grow.
                if (source != 13) documentPages += sourcePages.at(source);
                return ready();
            });
    }

    // A document of `count` pages whose engine page count follows the imports.
    void MakeDocumentOf(int count) {
        documentPages = count;
        MakeModelOf(count);
        // Has to come after MakeModelOf, which installs a fixed count. The newest default wins, so
        // in the other order the imports would never show in the count.
        ON_CALL(provider(), GetPageCount(kDocumentId)).WillByDefault([this](auto&&) {
            return documentPages;
        });
    }

    // Builds the map that the append calls take: a list of local file URLs and the way they were
    // opened.
    QVariantMap opening(const QStringList& names) {
        QVariantList urls;
        for (const QString& name : names) urls << QUrl::fromLocalFile(dir.filePath(name));
        return {{"urls", urls}, {"method", "DROP"}};
    }

    QTemporaryDir dir;
    std::shared_ptr<RecordingTracker> recorder = std::make_shared<RecordingTracker>();
    // Page counts by document id, the same ids that the fake OpenDocument hands out.
    const std::map<std::int64_t, int> sourcePages{{10, 2}, {11, 3}, {12, 1}, {13, 2}};
    int documentPages = 0;
};

TEST_F(AppendFiles, EveryFileGoesInAfterThePreviousOneAndIsReported) {
    // Closing the model's own document is allowed at any time and stays outside the order that is
    // checked for the sources.
    EXPECT_CALL(provider(), CloseDoument(kDocumentId)).Times(AnyNumber());
    {
        ::testing::InSequence order;
        // The second position follows from the first import: 1 + 2 pages of a.pdf = 3. Each source
        // is closed before the next is imported.
        EXPECT_CALL(provider(), ImportAllPages(10, kDocumentId, 1));
        EXPECT_CALL(provider(), CloseDoument(10));
        EXPECT_CALL(provider(), ImportAllPages(11, kDocumentId, 3));
        EXPECT_CALL(provider(), CloseDoument(11));
    }
    MakeDocumentOf(3);
    QSignalSpy inserted(model.get(), &PagesModel::pagesInserted);
    QSignalSpy failed(model.get(), &PagesModel::appendError);

    model->appendFilesAfter(opening({"a.pdf", "b.pdf"}), 1);
    ASSERT_TRUE(pageOperationsDone(*model));

    // 3 pages plus 2 plus 3. The single signal covers both files: first row 1, 5 pages in all.
    EXPECT_EQ(model->rowCount(), 8);
    ExpectHandlesNumberedByPosition();
    EXPECT_EQ(failed.count(), 0);
    ASSERT_EQ(inserted.count(), 1);
    EXPECT_EQ(inserted.at(0).at(0).toInt(), 1);
    EXPECT_EQ(inserted.at(0).at(1).toInt(), 5);
    ASSERT_EQ(recorder->maps.size(), 2u);
    EXPECT_EQ(recorder->maps[1]["url"].toUrl(), QUrl::fromLocalFile(dir.filePath("b.pdf")));
    EXPECT_EQ(recorder->maps[1]["documentId"].toLongLong(), 11);
    EXPECT_EQ(recorder->maps[1]["method"].toString(), "DROP");
    EXPECT_FALSE(recorder->maps[1]["passwordGiven"].toBool());
    // The report for one file has its own url entry in place of the whole list, and keeps the
    // method it was opened with.
    EXPECT_FALSE(recorder->maps[1].contains("urls"));
    EXPECT_TRUE(model->HasChanges());
}

TEST_F(AppendFiles, AFileThatCannotGoInIsReportedAndTheFilesAfterItStillGoIn) {
    // Row counts are written as sums: the 3 pages of the document, 2 of a.pdf, those of the middle
    // file if it goes in, and 3 of b.pdf.
    struct Case {
        QString middle;
        std::vector<std::optional<std::string>> answers;  // to the password question, in turn
        int rows;
        bool reported;
    };
    const Case cases[] = {
        {"missing.pdf", {}, 3 + 2 + 3, true},
        {"refused.pdf", {}, 3 + 2 + 3, true},
        {"locked.pdf", {std::nullopt}, 3 + 2 + 3, false},  // declined: the user's choice
        {"locked.pdf", {"wrong", "secret"}, 3 + 2 + 1 + 3, false},
    };
    // Each round builds a fresh document and model, so pages from the previous case do not carry
    // over.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.middle.toStdString());
        MakeDocumentOf(3);
        QStringList asked;
        std::size_t answered = 0;
        // An empty answer means the user declined, which skips the file without an error. A wrong
        // password leads to another question.
        model->Operations().SetAskPassword([&](const QString& path) -> std::optional<std::string> {
            asked << path;
            return answered < c.answers.size() ? c.answers[answered++] : std::nullopt;
        });
        QSignalSpy inserted(model.get(), &PagesModel::pagesInserted);
        QSignalSpy failed(model.get(), &PagesModel::appendError);

        model->appendFiles(opening({"a.pdf", c.middle, "b.pdf"}));
        ASSERT_TRUE(pageOperationsDone(*model));

        EXPECT_EQ(model->rowCount(), c.rows);
        ExpectHandlesNumberedByPosition();
        ASSERT_EQ(failed.count(), c.reported ? 1 : 0);
        if (c.reported) EXPECT_EQ(failed.at(0).at(0).toString(), dir.filePath(c.middle));
        // Once the answers run out the callback declines, so a question too many does not hang the
        // test but shows up here as a wrong count.
        EXPECT_EQ(asked.size(), static_cast<int>(c.answers.size()));
        if (!asked.isEmpty()) EXPECT_EQ(asked.front(), dir.filePath("locked.pdf"));
        ASSERT_EQ(inserted.count(), 1);
        EXPECT_EQ(inserted.at(0).at(0).toInt(), 3);
        // Everything that went in is reported together, counted from the old end at 3. With the
        // unlocked file that is 9 - 3 = 6 pages.
        EXPECT_EQ(inserted.at(0).at(1).toInt(), c.rows - 3);
    }
}

TEST_F(PageOps, PageCountAndSizeQueries) {
    MakeModel();  // three pages, no information yet
    EXPECT_EQ(model->Operations().GetPagesCount(), 3);
    // A second read of page 2 would exceed the one allowed call, which proves that the stored size
    // is used.
    EXPECT_CALL(provider(), GetPageInfo(kDocumentId, 2u)).Times(1).WillOnce([](auto&&...) {
        return ready(
            IPDFProvider::PageInfo{Pdfium::IPage::Rotate0, Rect{0, 792, 612, 0}, Size{612, 792}});
    });
    // Fetched once, then answered from the stored information.
    for (int i = 0; i < 2; ++i) {
        const Size size = model->Operations().GetPageSize(2);
        EXPECT_EQ(size.width, 612);
        EXPECT_EQ(size.height, 792);
    }
    // Row 3 is past the last of three pages. The result is an empty size, and asking the engine
    // for that page would fail the expectation above.
    EXPECT_EQ(model->Operations().GetPageSize(3).width, 0);

    // The count is 0 only while the model is built, which leaves it without rows; the 4 set
    // afterwards can then only come from asking the engine.
    ON_CALL(provider(), GetPageCount(kDocumentId)).WillByDefault(Return(0));
    MakeModel();
    ON_CALL(provider(), GetPageCount(kDocumentId)).WillByDefault(Return(4));
    EXPECT_EQ(model->Operations().GetPagesCount(), 4);  // no rows: the engine's count
}

}  // namespace
