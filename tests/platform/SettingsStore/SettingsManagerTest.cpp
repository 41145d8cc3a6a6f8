/*
 * Checks the settings store against real ini files in a temporary folder, to which SetUp redirects
 * QSettings. Values are written by one store and read by another, or through QSettings or plain
 * file access, so what counts is what reached the disk. Later tests cover a second process
 * changing the file, owner-only permissions and a full disk. Stores are often put in an inner
 * scope, because their destruction ends the writing before the file is examined.
 */
#include <gtest/gtest.h>
#include <kestrix/SettingsManager.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include "SmallDisk.h"

using Kestrix::App::Bytes;
using Kestrix::App::SettingsManager;

namespace {

class SettingsManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        // The path is static state of QSettings, so it must be set before a test creates its first
        // store, and anew for each test's folder.
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_dir.path());
    }
    QTemporaryDir m_dir;
};

TEST_F(SettingsManagerTest, ValuesSurviveIntoTheNextRun) {
    const std::string utf8 = u8"Grüße 日本 \u00ff";
    // Zeros at the start and end would be lost if the bytes were handled as a C string.
    const Bytes bytes{0x00, 0xFF, 0x10, 0x00};
    {
        SettingsManager store("Folvex", "Kestrix");
        store.SetBool("flag", true);
        // The smallest int is written as a subtraction because 2147483648 doesn't fit an int
        // literal.
        store.SetInt("number", -2147483647 - 1);
        store.SetString("text", utf8);
        store.SetString("empty", "");
        store.SetBytes("bytes", bytes);
        store.SetBytes("noBytes", {});
        EXPECT_EQ(store.GetInt("number", 0), -2147483647 - 1) << "visible before any sync";
    }
    EXPECT_TRUE(QFile::exists(m_dir.path() + "/Kestrix/Folvex.ini"));
    SettingsManager next("Folvex", "Kestrix");
    EXPECT_TRUE(next.GetBool("flag", false));
    EXPECT_EQ(next.GetInt("number", 0), -2147483647 - 1);
    EXPECT_EQ(next.GetString("text", "x"), utf8);
    // An empty value must differ from an absent one: if it didn't, the default "x" would come
    // back, and {1} for the bytes below.
    EXPECT_EQ(next.GetString("empty", "x"), "");
    EXPECT_EQ(next.GetBytes("bytes", {}), bytes);
    EXPECT_EQ(next.GetBytes("noBytes", {1}), Bytes{});
}

TEST_F(SettingsManagerTest, AbsentKeysGiveTheDefault) {
    SettingsManager store("Folvex", "Kestrix");
    // Asked with both defaults, since a fixed answer would pass one of them.
    EXPECT_TRUE(store.GetBool("none", true));
    EXPECT_FALSE(store.GetBool("none", false));
    EXPECT_EQ(store.GetInt("none", 1280), 1280);
    EXPECT_EQ(store.GetString("none", "unknown"), "unknown");
    EXPECT_EQ(store.GetBytes("none", {7}), Bytes{7});
}

// The first name picks the ini file and the second its folder, so the same key can hold 1 in one
// store and 2 in the other.
TEST_F(SettingsManagerTest, StoresWithOtherNamesAreSeparate) {
    SettingsManager general("Folvex", "Kestrix");
    SettingsManager product("FolvexProduct", "Kestrix");
    general.SetInt("n", 1);
    product.SetInt("n", 2);
    EXPECT_EQ(general.GetInt("n", 0), 1);
    EXPECT_EQ(product.GetInt("n", 0), 2);
}

TEST_F(SettingsManagerTest, HandEditedValuesOfTheWrongTypeGiveTheDefault) {
    QFile file(m_dir.path() + "/Kestrix/Folvex.ini");
    ASSERT_TRUE(QDir().mkpath(m_dir.path() + "/Kestrix"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[General]\nnumber=abc\nflag=maybe\nbytes=plain text\n");
    // Closing writes out the buffered text before the store reads the file.
    file.close();
    SettingsManager store("Folvex", "Kestrix");
    // "abc" is no number, "maybe" no truth value and "plain text" not in the form used for bytes,
    // so each getter returns the default it was passed.
    EXPECT_EQ(store.GetInt("number", 5), 5);
    EXPECT_TRUE(store.GetBool("flag", true));
    EXPECT_EQ(store.GetBytes("bytes", {9}), Bytes{9});
}

}  // namespace

// Another process rewrites the file after this store has read it.
TEST_F(SettingsManagerTest, AnUpdateStartsFromWhatAnotherProcessStored) {
    { SettingsManager("Folvex", "Kestrix").SetBytes("list", {1}); }
    SettingsManager store("Folvex", "Kestrix");
    // Makes the store read the list now, so that it holds {1} when the file changes under it.
    ASSERT_EQ(store.GetBytes("list", {}), Bytes{1});
    // Set before the other process writes; the last check shows that this value is not lost when
    // the two sets of changes meet.
    store.SetInt("mine", 5);

    // A real process is needed: QSettings objects within one process share their state for a file,
    // so a second one here would not act as an outsider.
    const pid_t other = fork();
    if (other == 0) {
        QSettings file(m_dir.path() + "/Kestrix/Folvex.ini", QSettings::IniFormat);
        file.setValue("list", QByteArray("\x01\x02\x03", 3));
        file.setValue("theirs", 7);
        file.sync();
        // _exit ends the child without running the exit handlers and buffered output it inherited
        // from the test program, and hands the result of the write to the parent.
        _exit(file.status() == QSettings::NoError ? 0 : 1);
    }
    int status = -1;
    ASSERT_EQ(waitpid(other, &status, 0), other);
    ASSERT_EQ(status, 0);

    // The function must receive {1, 2, 3} from the file, not the {1} read earlier. Appending 4 to
    // the old value would give {1, 4} and drop the other process's change.
    store.UpdateBytes("list", [](const Bytes& stored) {
        Bytes next = stored;
        next.push_back(4);
        return next;
    });
    EXPECT_EQ(store.GetBytes("list", {}), (Bytes{1, 2, 3, 4}));
    QSettings file(m_dir.path() + "/Kestrix/Folvex.ini", QSettings::IniFormat);
    EXPECT_EQ(file.value("list").toByteArray(), QByteArray("\x01\x02\x03\x04", 4));
    EXPECT_EQ(file.value("theirs").toInt(), 7);
    EXPECT_EQ(file.value("mine").toInt(), 5);
}

// A store that may hold a secret is the user's alone: made so, and kept so through rewrites,
// also when an earlier version left it readable by others.
TEST_F(SettingsManagerTest, AnOwnerOnlyStoreStaysPrivateThroughRewrites) {
    const QString file = m_dir.path() + "/Kestrix/FolvexProduct.ini";
    const auto modeOf = [&] {
        struct stat info {};
        ::stat(QFile::encodeName(file).constData(), &info);
        // The mask drops the file type bits and keeps the permission bits.
        return info.st_mode & 07777;
    };
    // With this umask a file created with mode 0666 becomes 0644, so the 0600 expected below can't
    // come from the environment.
    const mode_t previous = ::umask(022);
    // The first round starts without a file, the second with one that everyone can read.
    for (const bool existedReadable : {false, true}) {
        QFile::remove(file);
        if (existedReadable) {
            QDir().mkpath(m_dir.path() + "/Kestrix");
            QFile earlier(file);
            ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
            earlier.write("[General]\nkept=1\n");
            earlier.close();
            ASSERT_TRUE(earlier.setPermissions(QFile::ReadOwner | QFile::WriteOwner |
                                               QFile::ReadGroup | QFile::ReadOther));
        }
        // A new store for each key makes the file be written twice, so a rewrite that loses the
        // mode is noticed.
        for (const char* key : {"apiKey", "other"}) {
            SettingsManager store("FolvexProduct", "Kestrix",
                                  SettingsManager::FileAccess::OwnerOnly);
            store.SetString(key, "secret");
        }
        EXPECT_EQ(modeOf(), 0600u) << existedReadable;
        SettingsManager reread("FolvexProduct", "Kestrix");
        EXPECT_EQ(reread.GetString("apiKey", ""), "secret");
        // The old entry must outlive the tightening of permissions: 1 in the second round, the
        // default 0 in the first.
        EXPECT_EQ(reread.GetInt("kept", 0), existedReadable ? 1 : 0);
    }
    ::umask(previous);
}

// A disk with no room, or room for the lock of a write but not for the new file: the file keeps
// what it held (the recent files among it), byte for byte.
TEST_F(SettingsManagerTest, AWriteTheDiskHasNoRoomForKeepsTheFileWhole) {
    Folvex::Test::SmallDisk disk(m_dir.filePath("disk").toStdString());
    if (!disk.mounted()) GTEST_SKIP() << "mounting a small file system needs root";
    // Replaces the path from SetUp, so that the stores below write to the small disk.
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope,
                       QString::fromStdString(disk.PathOf("")));
    for (const std::uint64_t room : {std::uint64_t(0), std::uint64_t(4096)}) {
        // A store of its own: Qt keeps what a failed write left unwritten for the next one.
        const QString name = "Folvex" + QString::number(room);
        const auto contents = [&] {
            QFile file(QString::fromStdString(disk.PathOf("Kestrix/")) + name + ".ini");
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        };
        // Frees the disk that the previous round filled, or the first store would have no room
        // either.
        disk.Empty();
        {
            SettingsManager store(name, "Kestrix");
            store.SetBytes("recentFiles", Bytes(300, 0x41));
            store.SetInt("width", 1280);
        }
        const QByteArray stored = contents();
        // Without this check, two empty reads would compare equal and the test would prove
        // nothing.
        ASSERT_TRUE(stored.contains("width=1280"));
        ASSERT_TRUE(disk.LeaveFree(room));
        {
            SettingsManager store(name, "Kestrix");
            store.SetBytes("recentFiles", Bytes(600, 0x42));
            // 5000 characters can't fit in 4096 free bytes, so the new content is too large in
            // both rounds.
            store.SetString("added", std::string(5000, 'x'));
        }
        EXPECT_EQ(contents(), stored) << room;
    }
}
