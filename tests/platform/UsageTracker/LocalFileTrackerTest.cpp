/*
 * Checks the tracker that appends usage events to a local file, one JSON object a line. The tests
 * send events through the tracker and read the file back with readLines, which fails the test on a
 * line that doesn't parse. They cover the started and stopped states, the size limit, two threads
 * writing at once and a full disk. The last test covers the factory that hands out trackers.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <thread>
#include <vector>

#include "SmallDisk.h"
#include "tracking/ApplicationTrackerFactory.h"
#include "tracking/LocalFileTracker.h"

using namespace Kestrix::Tracking;

namespace {

// The last newline leaves an empty piece after the split, which is skipped. A broken line fails
// the test but still counts as a line, and a missing file gives an empty list.
std::vector<QJsonObject> readLines(const QString& path) {
    QFile file(path);
    std::vector<QJsonObject> lines;
    if (!file.open(QIODevice::ReadOnly)) return lines;
    for (const QByteArray& line : file.readAll().split('\n')) {
        if (line.isEmpty()) continue;
        const QJsonDocument document = QJsonDocument::fromJson(line);
        EXPECT_TRUE(document.isObject()) << line.toStdString();
        lines.push_back(document.object());
    }
    return lines;
}

class LocalFileTrackerTest : public ::testing::Test {
protected:
    QTemporaryDir m_dir;
    // m_dir must stay declared above, since this initializer uses it. The data folder isn't
    // created here, so the tracker has to make it.
    QString m_path = m_dir.filePath("data/usage-events.jsonl");
};

}  // namespace

TEST_F(LocalFileTrackerTest, RecordsOnlyWhileStarted) {
    ApplicationTrackerPtr tracker(new LocalFileTracker(m_path));
    // Set before the start, yet it must still apply to events recorded later.
    tracker->SetCommonParameters({{"SID", "s1"}});
    tracker->TrackEvent("APP_EVERY_START", {});
    EXPECT_FALSE(QFileInfo::exists(m_path)) << "nothing is kept without consent";

    tracker->StartTracking("config", "1.0", "", "");
    // The event's own SID wins over the common "s1"; the next event has none and gets "s1".
    tracker->TrackEvent("FIT_TO", {{"SOURCE", "MENU"}, {"SID", "own"}});
    tracker->TrackEvent("SEARCH_REQUEST", {{"SIZE", "\"quoted\" ü"}});
    tracker->StopTracking();
    tracker->TrackEvent("APP_EXIT", {});

    const auto lines = readLines(m_path);
    // Only the two events between start and stop are in the file.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["event"].toString(), "FIT_TO");
    EXPECT_EQ(lines[0]["params"].toObject(), (QJsonObject{{"SOURCE", "MENU"}, {"SID", "own"}}));
    EXPECT_EQ(lines[1]["params"].toObject(),
              (QJsonObject{{"SIZE", QString::fromUtf8("\"quoted\" ü")}, {"SID", "s1"}}));
    EXPECT_FALSE(lines[1]["ts"].toString().isEmpty());
    EXPECT_EQ(QFileInfo(m_path).permissions() & (QFile::ReadOther | QFile::ReadGroup), 0);
}

TEST_F(LocalFileTrackerTest, FullFileIsRotatedSoTheDiskUseStaysCapped) {
    // With a limit of 200 bytes, 20 events are enough to force a rotation.
    ApplicationTrackerPtr tracker(new LocalFileTracker(m_path, 200));
    tracker->StartTracking("", "", "", "");
    for (int i = 0; i < 20; ++i) tracker->TrackEvent("CHANGE_PAGE", {{"N", std::to_string(i)}});

    const auto current = readLines(m_path);
    const auto old = readLines(m_path + ".old");
    ASSERT_FALSE(current.empty());
    ASSERT_FALSE(old.empty());
    // Fewer than 20 lines in both files together means that the oldest events were dropped, not
    // just moved.
    EXPECT_LT(current.size() + old.size(), 20u);
    // The file may pass its limit by up to 120 bytes.
    EXPECT_LE(QFileInfo(m_path).size(), 200 + 120);
    EXPECT_EQ(current.back()["params"].toObject()["N"].toString(), "19");
}

TEST_F(LocalFileTrackerTest, EventsFromTwoThreadsStayWholeLines) {
    ApplicationTrackerPtr tracker(new LocalFileTracker(m_path));
    tracker->StartTracking("", "", "", "");
    // Copies the pointer, so both threads use the same tracker.
    auto send = [tracker](const char* name) {
        for (int i = 0; i < 200; ++i) tracker->TrackEvent(name, {{"FONT", "DEFAULT"}});
    };
    std::thread worker(send, "ADD_TEXT");
    send("MENU_CLICKED");
    worker.join();
    // 2 × 200 events; lines mixed into each other would fail to parse or change the count.
    EXPECT_EQ(readLines(m_path).size(), 400u);
}

// An event the disk has no room for is lost alone: the file keeps whole lines only.
TEST_F(LocalFileTrackerTest, AFullDiskLeavesNoPartOfALine) {
    Folvex::Test::SmallDisk disk(m_dir.filePath("disk").toStdString());
    if (!disk.mounted()) GTEST_SKIP() << "mounting a small file system needs root";
    const QString path = QString::fromStdString(disk.PathOf("usage-events.jsonl"));
    ApplicationTrackerPtr tracker(new LocalFileTracker(path));
    tracker->StartTracking("", "", "", "");
    tracker->TrackEvent("APP_EVERY_START", {});
    // Filled after the first event, so the file exists and its last page has some room left.
    ASSERT_TRUE(disk.LeaveFree(0));
    // More lines than the rest of the file's last page holds.
    for (int i = 0; i < 100; ++i) tracker->TrackEvent("CHANGE_PAGE", {{"N", std::to_string(i)}});

    const auto lines = readLines(path);
    // Some of the 100 events still fit in that page, but not all: 1 + 100 would make 101 lines.
    EXPECT_GT(lines.size(), 1u);
    EXPECT_LT(lines.size(), 101u);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().endsWith('\n'));
}

TEST(ApplicationTrackerFactory, OverrideReplacesTheLocalTrackerUntilCleared) {
    ApplicationTrackerFactory::SetFactoryOverride([] { return ApplicationTrackerPtr(); });
    EXPECT_FALSE(ApplicationTrackerFactory::GetApplicationTracker());
    // The override is static and would otherwise stay in force for later tests.
    ApplicationTrackerFactory::SetFactoryOverride({});
    const auto tracker = ApplicationTrackerFactory::GetApplicationTracker();
    EXPECT_NE(dynamic_cast<LocalFileTracker*>(tracker.get()), nullptr);
}
