/*
 * Checks file helpers against real files in temporary folders, and against plain paths where only
 * the text of the name matters. The tests that need something on disk create it through one small
 * writer, which hands back the local-file URL the helpers take. Missing files, non-local URLs and
 * unusable variants are expected to give zero or empty results.
 */
#include "FileUtils.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using Kestrix::PDF::Util::FileUtils;
using Kestrix::PDF::Util::GetPrepareFilePathUrls;

namespace {
// The file is closed when this returns, so its bytes are on disk before the caller uses the URL.
QUrl writeFile(const QDir& dir, const QString& name, int bytes) {
    QFile file(dir.filePath(name));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(bytes, 'x'));
    return QUrl::fromLocalFile(file.fileName());
}
}  // namespace

TEST(FileUtils, SizeIsWholeThousandsOfBytes) {
    QTemporaryDir dir;
    const FileUtils utils;
    // The unit is 1000 bytes, rounded down: 999 gives 0, and 1000 gives 1 where a divisor of 1024
    // would give 0.
    for (const auto& [bytes, kb] : {std::pair{999, 0}, {1000, 1}, {2500000, 2500}})
        EXPECT_EQ(utils.getFileSizeInKb(writeFile(dir.path(), "f.bin", bytes)), kb) << bytes;
    EXPECT_EQ(utils.getFileSizeInKb(QUrl::fromLocalFile(dir.filePath("missing"))), 0);
}

TEST(FileUtils, NamePartsComeFromThePathText) {
    const FileUtils utils;
    struct Case {
        const char* name;
        const char* extension;
        const char* base;
    };
    // The extension starts after the last dot and keeps its case, while the base ends at the first
    // dot, so "final" is in neither.
    for (const Case& c : {Case{"report.final.PDF", "PDF", "report"}, Case{"noext", "", "noext"},
                          Case{".hidden", "hidden", ""}}) {
        const QUrl url = QUrl::fromLocalFile(QStringLiteral("/nowhere/") + c.name);
        EXPECT_EQ(utils.fileExtension(url), c.extension) << c.name;
        EXPECT_EQ(utils.filenameWithoutExtension(url), c.base) << c.name;
        EXPECT_EQ(utils.getFileName(url), c.name);
    }
    EXPECT_EQ(utils.getFileName(QUrl("https://example.org/a.pdf")), "") << "not a local file";
}

TEST(FileUtils, FolderOfALinkIsTheTargetsFolder) {
    QTemporaryDir dir;
    QDir(dir.path()).mkdir("real");
    const QUrl target = writeFile(QDir(dir.filePath("real")), "a.pdf", 1);
    ASSERT_TRUE(QFile::link(target.toLocalFile(), dir.filePath("link.pdf")));
    const FileUtils utils;
    // The expected path is canonical because the temporary folder may itself lie behind a link.
    EXPECT_EQ(utils.getDirectoryByFilePath(QUrl::fromLocalFile(dir.filePath("link.pdf"))),
              QUrl::fromLocalFile(QDir(dir.filePath("real")).canonicalPath()));
    EXPECT_TRUE(utils.getDirectoryByFilePath(QUrl::fromLocalFile(dir.filePath("gone"))).isEmpty());
}

TEST(FileUtils, RemovesExistingFilesAndIgnoresMissingOnes) {
    QTemporaryDir dir;
    const QUrl file = writeFile(dir.path(), "t.pdf", 3);
    const FileUtils utils;
    utils.removeFile(file);
    EXPECT_FALSE(QFile::exists(file.toLocalFile()));
    utils.removeFile(file);  // only logged
}

TEST(FileUtils, PreparesUrlListsFromWhatTheQmlHandsOver) {
    const QList<QUrl> urls{QUrl("file:///a.pdf"), QUrl("file:///b.png")};
    EXPECT_EQ(GetPrepareFilePathUrls(QVariant::fromValue(urls)), urls);
    EXPECT_EQ(GetPrepareFilePathUrls(QVariantList{"file:///a.pdf", "file:///b.png"}), urls);
    EXPECT_TRUE(GetPrepareFilePathUrls(QVariant(42)).isEmpty());
}
