/*
 * Checks how PagesModel moves pages, with a mocked provider in place of the engine. Table cases
 * run through one test body: MakeModelOf builds six pages with known sizes, MovePages is called
 * once, and the body compares the provider call with what the model then reports: its changed
 * flag, cleared page information, page indexes and dataChanged signals. A refused move must send
 * and announce nothing.
 */
#include <QSignalSpy>

#include "PagesModelFixture.h"

using namespace Kestrix::PDF;
using namespace Kestrix::PDF::Testing;
using ::testing::_;
using ::testing::ElementsAreArray;
using ::testing::Return;

namespace {

class PageOps : public PagesModelTest {
protected:
    // A model of `count` pages whose information has arrived.
    void MakeModelOf(int count) {
        // The count is set before MakeModel so that the model is built with that many pages.
        ON_CALL(provider(), GetPageCount(kDocumentId)).WillByDefault(Return(count));
        MakeModel();
        for (int i = 0; i < count; ++i) DeliverInfo(static_cast<std::uint32_t>(i), a4Info());
    }

    static QVariantList list(std::initializer_list<int> rows) {
        QVariantList result;
        for (int row : rows) result << row;
        return result;
    }

    // Delivered A4 information has a non-zero width, so width 0 here means that the move threw the
    // information away.
    bool infoCleared(int row) {
        return data().GetPagesInfo().at(static_cast<std::size_t>(row)).size.width == 0;
    }
};

// The target `to` counts rows as they stood before the move, and 6 means behind the last of six
// pages. Refused cases leave the last three fields at 0, as the body returns before reading them.
struct MoveCase {
    std::vector<int> pages;
    int to;
    std::vector<std::uint32_t> sentPages;  // empty: nothing reaches the engine
    int firstChanged;
    int lastChanged;
    int newPosition;
};

class MovePages : public PageOps, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(MovePages, ClearsTheRangeWhoseContentChangedAndUpdatesTheMovedBlock) {
    const MoveCase c = GetParam();
    const bool moves = !c.sentPages.empty();
    // The pages must arrive sorted, whatever order the caller gave. For a refused move Times(0)
    // makes a call with any arguments fail the test.
    EXPECT_CALL(provider(), MovePages(kDocumentId, ElementsAreArray(c.sentPages),
                                      static_cast<std::uint32_t>(c.to)))
        .Times(moves ? 1 : 0)
        .WillRepeatedly([](auto&&...) { return ready(); });
    MakeModelOf(6);
    // Attached after the page information came in, so those signals are not counted.
    QSignalSpy changed(model.get(), &PagesModel::dataChanged);
    QVariantList pages;
    for (int row : c.pages) pages << row;

    model->MovePages(pages, c.to);

    EXPECT_EQ(model->HasChanges(), moves);
    if (!moves) {
        EXPECT_EQ(changed.count(), 0);
        return;
    }
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(infoCleared(i), i >= c.firstChanged && i <= c.lastChanged);
        EXPECT_EQ(page(i).GetPageIndex(), i);
        EXPECT_EQ(preview(i).GetPageIndex(), i);
    }
    // The first signal covers the cleared range, the second starts at the moved block's new row.
    // Moving 1 and 2 to 5 takes two rows out ahead of the target, so the block starts at 5 - 2 = 3
    // and the order becomes 0 3 4 1 2 5.
    ASSERT_EQ(changed.count(), 2);
    EXPECT_EQ(changed.at(0).at(0).toModelIndex().row(), c.firstChanged);
    EXPECT_EQ(changed.at(0).at(1).toModelIndex().row(), c.lastChanged);
    EXPECT_EQ(changed.at(1).at(0).toModelIndex().row(), c.newPosition);
}

INSTANTIATE_TEST_SUITE_P(
    Table, MovePages,
    ::testing::Values(MoveCase{{1, 2}, 5, {1, 2}, 1, 5, 3}, MoveCase{{4}, 0, {4}, 0, 4, 0},
                      // Unsorted and straddling the target: the block lands where dropped.
                      MoveCase{{3, 1}, 2, {1, 3}, 1, 4, 1},
                      // To the end is a valid target; one past it is not.
                      MoveCase{{0}, 6, {0}, 0, 5, 5}, MoveCase{{0}, 7, {}, 0, 0, 0},
                      MoveCase{{1}, -1, {}, 0, 0, 0}, MoveCase{{9}, 2, {}, 0, 0, 0}));

}  // namespace
