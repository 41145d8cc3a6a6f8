/*
 * Here the statistics controller receives maps describing an opening, as the program would pass
 * them, and the tests read which FILE_OPENED events arrive at a RecordingTracker. The controller
 * combines three sources: the map, the size of the real file behind the url and the answers of a
 * mocked document engine. An attempt without a document id sends nothing, but its method is
 * remembered for the retry that follows a password prompt. Sending an event clears that memory.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <QUrl>

#include "FileOpenedStatController.h"
#include "RecordingTracker.h"
#include "documenthub/IPDFProvider.h"

using namespace Kestrix;
using namespace Kestrix::PDF;
using ::testing::NiceMock;
using ::testing::Return;

namespace {

// Only the document queries the statistics ask; every other operation is never reached.
class QueriedEngine : public IPDFProvider {
public:
    // Without an expectation a mock answers 0 or false, so a document counts as unprotected until
    // a test says otherwise.
    MOCK_METHOD(int, GetPageCount, (const std::int64_t&), (override));
    MOCK_METHOD(bool, IsEditContentProtected, (const std::int64_t&), (override));
    MOCK_METHOD(bool, IsCopyTextAndGraphicsProtected, (const std::int64_t&), (override));
    MOCK_METHOD(bool, IsPrintProtected, (const std::int64_t&), (override));

    // The plain overrides from here on do no work and return default or fixed values. Unlike the
    // four mocks above, they leave no trace when called.
    void RegisterEventHandler(IPageInfoObserver*) override {}
    void UnregisterEventHandler(IPageInfoObserver*) override {}
    BridgeFuture<OpenDocInfo> CreateDocument() override { return {}; }
    BridgeFuture<OpenDocInfo> OpenDocument(const ioPath&, const std::string&) override {
        return {};
    }
    void SetCallbackOnFormChange(const std::int64_t&, const FormChangeCallback&) override {}
    void GetPageInfoAsync(const std::int64_t&, std::uint32_t, ViewType) override {}
    BridgeFuture<PageInfo> GetPageInfo(const std::int64_t&, std::uint32_t) override { return {}; }
    void GeneratePageImageAsync(const std::int64_t&, std::uint32_t, int, int, ViewType) override {}
    void CancelAsyncTasks(const std::int64_t&, std::uint32_t, ViewType) override {}
    BridgeFuture<QImage> GeneratePageImage(const std::int64_t&, std::uint32_t, int, int) override {
        return {};
    }
    BridgeFuture<QImage> GeneratePageImage(const std::int64_t&, std::uint32_t, int, int,
                                           ViewType) override {
        return {};
    }
    BridgeFuture<Rect> GetPageObjectBounds(const std::int64_t&, std::uint32_t, int, int,
                                           int) override {
        return {};
    }
    BridgeFuture<LiftedObjectInfo> LiftObject(const std::int64_t&, std::uint32_t, double, double,
                                              int) override {
        return {};
    }
    BridgeFuture<std::shared_ptr<Pdfium::ITextObject>> GetPageTextObject(const std::int64_t&,
                                                                         std::uint32_t) override {
        return {};
    }
    BridgeFuture<void> RotatePage(const std::int64_t&, std::uint32_t, PageRotation) override {
        return {};
    }
    void ExecuteWithDocument(const std::int64_t&, DocumentTask&&) override {}
    void DrawWithDocument(const std::int64_t&, DrawingTask) override {}
    BridgeFuture<void> MovePages(const std::int64_t&, const PageList&, std::uint32_t) override {
        return {};
    }
    BridgeFuture<void> ImportPages(const std::int64_t&, const std::int64_t&, const PageList&,
                                   int) override {
        return {};
    }
    BridgeFuture<void> ImportAllPages(const std::int64_t&, const std::int64_t&, int) override {
        return {};
    }
    BridgeFuture<bool> SaveDocument(const std::int64_t&) override { return {}; }
    BridgeFuture<bool> SaveDocumentAs(const std::int64_t&, const ioPath&) override { return {}; }
    BridgeFuture<bool> ExportPagesTo(const std::int64_t&, const PageList&, const ioPath&) override {
        return {};
    }
    BridgeFuture<bool> IsInsideLinkArea(const std::int64_t&, std::uint32_t, int, int) override {
        return {};
    }
    BridgeFuture<void> DeletePages(const std::int64_t&, const PageList&) override { return {}; }
    BridgeFuture<void> AddBlankPage(const std::int64_t&, std::uint32_t, int, int) override {
        return {};
    }
    ioPath GetDocumentPath(const std::int64_t&) override { return {}; }
    // Fixed to false, so a password flag in an event must have come from the mocked protections or
    // from the map.
    bool IsProtected(const std::int64_t&) override { return false; }
    bool IsEditPagesProtected(const std::int64_t&) override { return false; }
    bool IsExtractingPagesProtected(const std::int64_t&) override { return false; }
    bool IsPrintLowResolution(const std::int64_t&) override { return false; }
    BridgeFuture<DestinationLinkInfo> HandleLink(const std::int64_t&, std::uint32_t, int,
                                                 int) override {
        return {};
    }
    std::int64_t SearchInDocument(const std::int64_t&, std::uint32_t, const std::u16string&,
                                  const SearchCallback&) override {
        return -1;
    }
    void StopSearch(const std::int64_t&) override {}
    BridgeFuture<void> CloseDoument(const std::int64_t&) override { return {}; }
};

class FileOpenedStatControllerTest : public ::testing::Test {
protected:
    // The default of three pages holds for any document id, so the tests can pick their ids
    // freely.
    FileOpenedStatControllerTest() : tracker(new RecordingTracker) {
        ON_CALL(*engine, GetPageCount).WillByDefault(Return(3));
        statistics.SetTracker(tracker);
    }

    // The controller is handed only a url, so the size has to come from a file that exists. The
    // name follows the byte count: asking twice for the same size rewrites one file, while
    // different sizes do not collide.
    QUrl FileOfSize(int bytes) {
        const QString path = dir.filePath(QString("file%1.pdf").arg(bytes));
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        // The write may still sit in a buffer here; the QFile closes when the function returns, so
        // a caller finds the full size on disk.
        file.write(QByteArray(bytes, 'x'));
        return QUrl::fromLocalFile(path);
    }

    QTemporaryDir dir;
    // Declared before the controller, which is built from it; members are initialised in the order
    // of declaration. NiceMock keeps queries without an expectation from printing warnings.
    std::shared_ptr<NiceMock<QueriedEngine>> engine = std::make_shared<NiceMock<QueriedEngine>>();
    Statistics::FileOpenedStatController statistics{engine};
    boost::intrusive_ptr<RecordingTracker> tracker;
};

}  // namespace

TEST_F(FileOpenedStatControllerTest, AnOpeningReportsHowTheFileCameAndWhatItIs) {
    statistics.TrackFileOpened({{"url", FileOfSize(10000)},
                                {"method", "MENU"},
                                {"documentId", qint64(4)},
                                {"openedTabs", QVariant::fromValue<qulonglong>(2)},
                                {"passwordGiven", false}});
    ASSERT_EQ(tracker->events.size(), 1u);
    EXPECT_EQ(tracker->events[0].name, "FILE_OPENED");
    // The size is in whole units of 1024 bytes, rounded down: 10000 / 1024 is 9.77, reported as 9.
    // Comparing the complete map also shows that an unprotected file adds no FROM_ entries.
    EXPECT_EQ(tracker->events[0].parameters,
              (RecordingTracker::Parameters{{"ADDING_METHOD", "MENU"},
                                            {"FILE_SIZE", "9"},
                                            {"PAGES", "3"},
                                            {"ANY_PASS", "NO"},
                                            {"OPENED_TABS", "2"}}));
}

TEST_F(FileOpenedStatControllerTest, ProtectionFlagsAndTheGivenPasswordAreReported) {
    // These answers apply to every document id, so they hold for the retry below as well.
    ON_CALL(*engine, IsPrintProtected).WillByDefault(Return(true));
    ON_CALL(*engine, IsCopyTextAndGraphicsProtected).WillByDefault(Return(true));
    // An id of 0 is a valid document, so a check for a truthy id would lose this event.
    statistics.TrackFileOpened({{"url", FileOfSize(2048)}, {"method", "DROP"}, {"documentId", 0}});
    // A first attempt stopped for a password, then the dialog's retry without a method.
    statistics.TrackFileOpened({{"url", FileOfSize(1023)}, {"method", "RECENT"}});
    // This map names no method. The RECENT expected below can only stem from the attempt before
    // it, which had no document id and so sent nothing.
    statistics.TrackFileOpened(
        {{"url", FileOfSize(1023)}, {"passwordGiven", true}, {"documentId", 1}});

    // Three calls, two events: the attempt without an id is the one that leaves none.
    ASSERT_EQ(tracker->events.size(), 2u);
    const auto& first = tracker->events[0].parameters;
    EXPECT_EQ(first.at("FILE_SIZE"), "2");
    EXPECT_EQ(first.at("FROM_PRINTING"), "YES");
    EXPECT_EQ(first.at("FROM_COPYING"), "YES");
    // No password was given for this file, so YES follows from the print and copy protection
    // alone.
    EXPECT_EQ(first.at("ANY_PASS"), "YES");
    // A restriction that does not apply is left out of the event instead of being sent as NO.
    EXPECT_EQ(first.count("FROM_EDITING") + first.count("FROM_OPENING"), 0u);
    // The map had no openedTabs entry, and that counts as 0.
    EXPECT_EQ(first.at("OPENED_TABS"), "0");

    const auto& retry = tracker->events[1].parameters;
    EXPECT_EQ(retry.at("ADDING_METHOD"), "RECENT");
    EXPECT_EQ(retry.at("FROM_OPENING"), "YES");
    // 1023 bytes are one short of a full unit and round down to 0.
    EXPECT_EQ(retry.at("FILE_SIZE"), "0");
}

TEST_F(FileOpenedStatControllerTest, FailedOpeningsAndOpeningsWithoutTrackerSendNothing) {
    statistics.TrackFileOpened({{"url", FileOfSize(10)}, {"method", "MENU"}});  // no id
    // A negative id is treated like a missing one.
    statistics.TrackFileOpened({{"url", FileOfSize(10)}, {"method", "MENU"}, {"documentId", -1}});
    statistics.TrackFileOpened({{"method", "MENU"}, {"documentId", 2}});  // no url
    EXPECT_TRUE(tracker->events.empty());

    // After an event the context is cleared: a map without a method sends nothing.
    statistics.TrackFileOpened({{"url", FileOfSize(10)}, {"method", "MENU"}, {"documentId", 2}});
    // The same kind of map as the retry above, but the sent event has used up its method, so
    // nothing is left to fill the gap.
    statistics.TrackFileOpened({{"url", FileOfSize(10)}, {"documentId", 3}});
    EXPECT_EQ(tracker->events.size(), 1u);

    // An empty pointer takes the tracker away. The fixture still holds it, so its event count can
    // show that the complete opening below was not sent.
    statistics.SetTracker({});
    statistics.TrackFileOpened({{"url", FileOfSize(10)}, {"method", "MENU"}, {"documentId", 4}});
    EXPECT_EQ(tracker->events.size(), 1u);
}
