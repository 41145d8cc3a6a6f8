/*
 * Checks moves, folder creation and the choice of the temporary folder on the real file system.
 * The helpers write, read and inspect files through Qt and lstat instead of FSOnIOTypes, so its
 * results are confirmed from outside. The rules tested are that a move does not overwrite, that
 * folders are open to their owner alone, and that a folder prepared by someone else is not used.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "diskaccess/FSOnIOTypes.h"
#include "nameforge/UniqueFileNameGenerator.h"

using Kestrix::ioPath;
using Kestrix::PDF::FSOnIOTypes;

namespace {

ioPath Path(const QString& text) {
    return ioPath(text.toStdString());
}

// The assertion leaves only this helper; the calling test is marked as failed but carries on.
void Write(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// A file that cannot be opened reads as empty, so callers compare with content that is not empty.
QByteArray Read(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// lstat describes a symlink itself and not its target. The mask keeps the setuid, setgid and
// sticky bits too, so a result of 0700 also says that none of them is set.
mode_t ModeOf(const std::string& path) {
    struct stat info {};
    EXPECT_EQ(::lstat(path.c_str(), &info), 0) << path;
    return info.st_mode & 07777;
}

}  // namespace

// POSIX rename() silently replaces an existing target, so the move needs more than that call;
// after a refusal both files must be unchanged.
TEST(FSOnIOTypes, MoveNeverReplacesAFile) {
    QTemporaryDir dir;
    FSOnIOTypes fs;
    Write(dir.filePath("a"), "source");
    Write(dir.filePath("taken"), "keep me");

    EXPECT_FALSE(fs.Move(Path(dir.filePath("a")), Path(dir.filePath("taken"))));
    EXPECT_EQ(Read(dir.filePath("taken")), "keep me");
    EXPECT_EQ(Read(dir.filePath("a")), "source");

    EXPECT_TRUE(fs.Move(Path(dir.filePath("a")), Path(dir.filePath("free"))));
    EXPECT_EQ(Read(dir.filePath("free")), "source");
    EXPECT_FALSE(fs.Exists(Path(dir.filePath("a"))));
    EXPECT_FALSE(fs.Move(Path(dir.filePath("missing")), Path(dir.filePath("other"))));
}

TEST(FSOnIOTypes, MovesAcrossFileSystems) {
    // /dev/shm is a tmpfs, normally another file system than the temporary folder.
    if (!QDir("/dev/shm").exists()) GTEST_SKIP() << "no /dev/shm";
    QTemporaryDir shm("/dev/shm/fsoniotypes-XXXXXX");
    QTemporaryDir dir;
    ASSERT_TRUE(shm.isValid());
    Write(shm.filePath("a"), "bytes");
    FSOnIOTypes fs;
    // A rename cannot cross file systems, so the bytes have to be copied and the source removed
    // afterwards.
    EXPECT_TRUE(fs.Move(Path(shm.filePath("a")), Path(dir.filePath("b"))));
    EXPECT_EQ(Read(dir.filePath("b")), "bytes");
    EXPECT_FALSE(QFile::exists(shm.filePath("a")));
}

TEST(FSOnIOTypes, TempDirectoryIsPrivateAndFoldersToo) {
    FSOnIOTypes fs;
    const ioPath temp = fs.TempDirectory();
    ASSERT_FALSE(temp.empty());
    EXPECT_TRUE(temp.isDirectory());
    EXPECT_EQ(ModeOf(temp.string()), 0700u);

    Kestrix::PDF::UniqueFileNameGenerator names;
    const std::string name = names.Generate();
    EXPECT_NE(name, names.Generate());
    EXPECT_EQ(name.find_first_not_of("0123456789abcdef"), std::string::npos) << name;

    const ioPath folder = temp / ("test" + name);
    EXPECT_TRUE(fs.CreateDirectory(folder));
    // An existing folder counts as a failure, so a caller that gets true knows the folder is newly
    // made.
    EXPECT_FALSE(fs.CreateDirectory(folder));
    EXPECT_EQ(ModeOf(folder.string()), 0700u);
    // Only the last level is created: "no" does not exist, so "parent" cannot be made in it.
    EXPECT_FALSE(fs.CreateDirectory(folder / "no" / "parent"));
    // With a file inside, a plain rmdir would fail, so RemoveDirectory has to clear the content
    // first.
    Write(QString::fromStdString((folder / "left.txt").string()), "x");
    EXPECT_TRUE(fs.Exists(folder));
    EXPECT_TRUE(fs.RemoveDirectory(folder));
    EXPECT_FALSE(fs.Exists(folder));
}

TEST(FSOnIOTypes, TempDirectoryIsNeverSomeoneElsesFolder) {
    // Someone planted a symlink under the expected name: it must not be followed.
    QTemporaryDir base;
    QTemporaryDir elsewhere;
    // The name contains the effective user id, for example folvex-1000 for user 1000.
    const QString expected = base.filePath(QString("folvex-%1").arg(::geteuid()));
    ASSERT_TRUE(QFile::link(elsewhere.path(), expected));
    qputenv("TMPDIR", base.path().toUtf8());
    const ioPath temp = FSOnIOTypes().TempDirectory();
    qunsetenv("TMPDIR");

    EXPECT_FALSE(temp.empty());
    EXPECT_NE(temp.string(), expected.toStdString());
    // canonicalPath() resolves links anywhere in the path, so a folder reached through the planted
    // link is noticed even when its own name differs.
    EXPECT_EQ(
        QDir(QString::fromStdString(temp.string())).canonicalPath().startsWith(elsewhere.path()),
        false);
    EXPECT_EQ(ModeOf(temp.string()), 0700u);
}
