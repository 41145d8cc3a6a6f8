/*
 * Checks how the model reacts when saving succeeds, is refused or throws, with a mocked provider
 * in place of real file access. The provider's answer arrives as a future, and the model turns it
 * into a result, the changed flag and the fileSaveError signal. A table covers saving in place and
 * under a new name, and a separate test covers the temporary copy, which must not touch the flag.
 * Expectations are set before the model is made, since calls to a mock must come after its
 * expectations.
 */
#include <QSignalSpy>
#include <stdexcept>

#include "PagesModelFixture.h"
#include "WorkerAnswers.h"
#include "model/DocumentWriter.h"

using namespace Kestrix::PDF;
using namespace Kestrix::PDF::Testing;
using Kestrix::ioPath;
using ::testing::_;
using ::testing::ByMove;
using ::testing::ElementsAre;
using ::testing::Return;

namespace {

enum class Outcome { Saved, Refused, Threw };

// Threw stores the exception in the future instead of throwing from the provider call, so the
// model meets it only when it reads the result. Refused is an ordinary answer of false.
BridgeFuture<bool> answer(Outcome outcome) {
    if (outcome == Outcome::Threw) {
        BridgePromise<bool> promise;
        promise.set_exception(std::make_exception_ptr(std::runtime_error("disk full")));
        return promise.get_future();
    }
    return ready(outcome == Outcome::Saved);
}

struct SaveCase {
    bool saveAs;
    Outcome outcome;
    bool changedBefore;
};

class SaveOutcome : public PagesModelTest, public ::testing::WithParamInterface<SaveCase> {};

TEST_P(SaveOutcome, OnlySuccessClearsTheChangedFlagAndOnlyFailureReportsAnError) {
    const SaveCase c = GetParam();
    if (c.saveAs)
        EXPECT_CALL(provider(), SaveDocumentAs(kDocumentId, ioPath("/out/copy.pdf")))
            .WillOnce([&](const std::int64_t&, const ioPath&) { return answer(c.outcome); });
    else
        EXPECT_CALL(provider(), SaveDocument(kDocumentId)).WillOnce([&](const std::int64_t&) {
            return answer(c.outcome);
        });
    MakeModel();
    // Set before the spies exist, so that this change of the flag is not counted.
    model->SetHasChanges(c.changedBefore);
    QSignalSpy flag(model.get(), &PagesModel::hasChangesChanged);
    QSignalSpy error(model.get(), &PagesModel::fileSaveError);

    const bool written = c.saveAs ? savedAs(*model, "/out/copy.pdf") : saved(*model);

    const bool ok = c.outcome == Outcome::Saved;
    EXPECT_EQ(written, ok);
    EXPECT_EQ(error.count(), ok ? 0 : 1);
    // A failure leaves the flag at its former value, whether that was true or false.
    EXPECT_EQ(model->HasChanges(), ok ? false : c.changedBefore);
    // The signal marks a real change: a successful save of an unchanged document goes from false
    // to false and emits nothing.
    EXPECT_EQ(flag.count(), ok && c.changedBefore ? 1 : 0);
}

// The last row fails with the flag clear, which shows that a failure does not set it either.
INSTANTIATE_TEST_SUITE_P(Table, SaveOutcome,
                         ::testing::Values(SaveCase{false, Outcome::Saved, true},
                                           SaveCase{false, Outcome::Saved, false},
                                           SaveCase{false, Outcome::Refused, true},
                                           SaveCase{false, Outcome::Threw, true},
                                           SaveCase{true, Outcome::Saved, true},
                                           SaveCase{true, Outcome::Refused, true},
                                           SaveCase{true, Outcome::Threw, false}));

TEST_F(PagesModelTest, TemporaryCopyHoldsEveryPageAndLeavesTheDocumentAsItWas) {
    EXPECT_CALL(provider(), SaveDocumentAs(_, _)).Times(0);
    // The copy is an export of all three pages in order, not a save under a new name. Each answer
    // is a move-only future that ByMove can hand out once, hence one WillOnce for each of the two
    // calls.
    EXPECT_CALL(provider(), ExportPagesTo(kDocumentId, ElementsAre(0u, 1u, 2u),
                                          ioPath("/tmp/folvex/report.pdf")))
        .WillOnce(Return(ByMove(ready(true))))
        .WillOnce(Return(ByMove(ready(false))));
    MakeModel();
    model->SetHasChanges(true);
    QSignalSpy error(model.get(), &PagesModel::fileSaveError);

    EXPECT_TRUE(copyWritten(*model, "/tmp/folvex/report.pdf"));
    EXPECT_TRUE(model->HasChanges());
    EXPECT_EQ(error.count(), 0);

    // The second answer is false: the copy reports an error like a failed save, and the flag stays
    // set.
    EXPECT_FALSE(copyWritten(*model, "/tmp/folvex/report.pdf"));
    EXPECT_TRUE(model->HasChanges());
    EXPECT_EQ(error.count(), 1);
}

}  // namespace
