// The page a reopened document goes back to, and the page recorded when it closes.
#include <QSignalSpy>

#include "PagesModelFixture.h"
#include "model/DocumentView.h"

using namespace Kestrix::PDF;
using namespace Kestrix::PDF::Testing;
using Kestrix::ioPath;
using ::testing::Return;

namespace {

struct RestoreCase {
    const char* name;
    std::string path;
    int storedPosition;
    int expectedPage;  // -1: nothing shown
};

class RestoreDocState : public PagesModelTest, public ::testing::WithParamInterface<RestoreCase> {};

TEST_P(RestoreDocState, ShowsOnlyAPageTheDocumentStillHas) {
    const RestoreCase& c = GetParam();
    ON_CALL(provider(), GetDocumentPath(kDocumentId)).WillByDefault(Return(ioPath(c.path)));
    settings->SaveDocumentPosition(ioPath("/docs/report.pdf"), c.storedPosition);
    MakeModel();
    QSignalSpy shown(model.get(), &PagesModel::showDestination);
    model->View().RestoreDocState();
    EXPECT_EQ(shown.count(), 0);  // placed by the sizes of the pages before it, not yet known
    for (std::uint32_t row = 0; row < 3; ++row) DeliverInfo(row, a4Info());
    if (c.expectedPage < 0) {
        EXPECT_EQ(shown.count(), 0);
        return;
    }
    ASSERT_EQ(shown.count(), 1);
    EXPECT_EQ(shown.at(0).at(0).toInt(), c.expectedPage);
    EXPECT_EQ(shown.at(0).at(1).toDouble(), 0.0);
    EXPECT_EQ(shown.at(0).at(2).toDouble(), 0.0);
}

INSTANTIATE_TEST_SUITE_P(Table, RestoreDocState,
                         ::testing::Values(RestoreCase{"LastPage", "/docs/report.pdf", 2, 2},
                                           RestoreCase{"FirstPage", "/docs/report.pdf", 0, 0},
                                           RestoreCase{"PositionEqualToPageCount",
                                                       "/docs/report.pdf", 3, -1},
                                           RestoreCase{"OtherDocument", "/docs/other.pdf", 2, -1},
                                           RestoreCase{"NewDocumentWithoutPath", "", 2, -1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PagesModelTest, ClosingRecordsThePageShownOnlyForDocumentsWithAPath) {
    MakeModel();
    model->setCurrentPageIndex(2);
    model.reset();
    EXPECT_EQ(settings->GetPositionForDocument(ioPath("/docs/report.pdf")), 2);

    ON_CALL(provider(), GetDocumentPath(kDocumentId)).WillByDefault(Return(ioPath()));
    MakeModel();
    EXPECT_TRUE(model->containsTempDoc());
    model->setCurrentPageIndex(1);
    model.reset();
    EXPECT_EQ(settings->GetPositionForDocument(ioPath("/docs/report.pdf")), 2);
}

// A reopened document closed before its view went to the page it was left at (a view being made
// reports its first page) keeps that page; once shown, the pages the view reports count.
TEST_F(PagesModelTest, ClosingBeforeTheRestoredPageWasShownKeepsIt) {
    struct Case {
        const char* name;
        std::vector<int> reported;  // the view's current pages, in order
        int recorded;
    };
    for (const Case& c : {Case{"nothing reported", {}, 2}, Case{"the view's first page", {0}, 2},
                          Case{"restored, then back to the start", {0, 2, 0}, 0},
                          Case{"another page before the restored one", {0, 1}, 1}}) {
        settings->SaveDocumentPosition(ioPath("/docs/report.pdf"), 2);
        MakeModel();
        model->View().RestoreDocState();
        for (const int page : c.reported) model->setCurrentPageIndex(page);
        model.reset();
        EXPECT_EQ(settings->GetPositionForDocument(ioPath("/docs/report.pdf")), c.recorded)
            << c.name;
    }
}

}  // namespace
