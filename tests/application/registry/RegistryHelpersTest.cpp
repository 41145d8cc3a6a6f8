/*
 * Checks the small helpers behind the registry with plain inputs and expected results: names for
 * prompts, preview sizes, document keys, merge targets, free file names and temporary copies. Most
 * tests walk a table of cases and print the input of a failing one. Tests that depend on links,
 * permissions or existence work on real files in a QTemporaryDir. The tests pass nothing to each
 * other, but the test mode that one of them sets for QStandardPaths stays on for the rest of the
 * process.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "DocumentKeys.h"
#include "FileExistsText.h"
#include "MovedPages.h"
#include "NewDocumentNames.h"
#include "OpeningMap.h"
#include "PreviewSize.h"
#include "TempCopies.h"

using namespace Kestrix::PDF;

// A name over 40 characters keeps its first 30, then "..." and the suffix without its dot. With 37
// x's and ".png" the name has 41, so it is cut; with 36 it has 40 and stays whole. The "#1
// report?.jpg" case holds only while the argument is treated as a path: a URL parser would cut it
// at "#" or "?".
TEST(ShortFileNameForPrompt, ShortensOnlyNamesLongerThanForty) {
    const struct {
        QString path;
        QString shown;
    } cases[] = {
        {"/d/a-very-long-file-name-that-exceeds-forty-characters.png",
         "a-very-long-file-name-that-exc...png"},
        {"/d/" + QString(36, 'x') + ".png", QString(36, 'x') + ".png"},  // exactly 40
        {"/d/" + QString(37, 'x') + ".png", QString(30, 'x') + "...png"},
        {"/d/#1 report?.jpg", "#1 report?.jpg"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ShortFileNameForPrompt(c.path), c.shown) << c.path.toStdString();
}

// Truncation comes before the cap: 1024.9 becomes 1024 and needs no scaling, so the 10 stays 10.
// Above 1024 both sides shrink by one factor, as 2048x1024 does to 1024x512, and a side that would
// shrink to nothing is held at 1. Sides that are zero, negative or not finite give an invalid
// QSize.
TEST(PreviewSizeForPage, TruncatesPointsAndCapsTheLongestSide) {
    const struct {
        double width, height;
        QSize expected;
    } cases[] = {
        {595.3, 841.9, {595, 841}},
        {1024.9, 10.0, {1024, 10}},
        {2048.0, 1024.0, {1024, 512}},
        {14400.0, 14400.0, {1024, 1024}},
        {1e9, 1.0, {1024, 1}},
        {0.0, 100.0, {}},
        {100.0, -5.0, {}},
        {std::numeric_limits<double>::infinity(), 100.0, {}},
        {std::numeric_limits<double>::quiet_NaN(), 100.0, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PreviewSizeForPage(c.width, c.height), c.expected) << c.width << "x" << c.height;
}

TEST(OpeningMap, StatisticsSeeWhetherAPasswordWasGivenButNeverThePassword) {
    const QVariantMap withPassword{{"url", "file:///a.pdf"}, {"password", "s3cret"}, {"x", 1}};
    const QVariantMap shared = OpeningMap::WithoutPassword(withPassword);
    EXPECT_FALSE(shared.contains("password"));
    EXPECT_TRUE(shared.value("passwordGiven").toBool());
    EXPECT_EQ(shared.value("x"), 1);

    // A missing password and an empty one both count as not given.
    for (const QVariantMap& none : {QVariantMap{}, QVariantMap{{"password", QString()}}})
        EXPECT_FALSE(OpeningMap::WithoutPassword(none).value("passwordGiven").toBool());
}

TEST(DocumentKeys, ImagesBecomePdfNamesInTheDocumentsFolder) {
    // Test mode points QStandardPaths at separate test locations, so the keys are not built on the
    // user's real folders. It must be set before the folder is asked for.
    QStandardPaths::setTestModeEnabled(true);
    const QString folder = DefaultDocumentsFolderPath();
    EXPECT_TRUE(folder.endsWith("/Kestrix Folvex/"));
    EXPECT_EQ(ImageDocumentKey("/pics/scan.jpg"), (folder + "scan.pdf").toStdString());
    // Only the last suffix is replaced, so "my.scan.png" keeps its inner dot.
    EXPECT_EQ(ImageDocumentKey("/pics/my.scan.png"), (folder + "my.scan.pdf").toStdString());
    EXPECT_EQ(PublishedModelName("/d/a b.pdf"), "pagesModel_/d/a b.pdf");
}

TEST(DocumentKeys, OneFileUnderTwoSpellingsIsOneDocument) {
    QTemporaryDir dir;
    const QString file = dir.filePath("a.pdf");
    // The file has to exist, since a link or a ".." can only be resolved against what is on disk.
    // For the same reason "sub" is created below.
    QFile(file).open(QIODevice::WriteOnly);
    QFile::link(file, dir.filePath("link.pdf"));
    QDir().mkpath(dir.filePath("sub"));

    EXPECT_TRUE(SameDocumentKey(file.toStdString(), file.toStdString()));
    EXPECT_TRUE(SameDocumentKey(file.toStdString(), dir.filePath("link.pdf").toStdString()));
    EXPECT_TRUE(SameDocumentKey(file.toStdString(), dir.filePath("sub/../a.pdf").toStdString()));
    EXPECT_FALSE(SameDocumentKey(file.toStdString(), dir.filePath("b.pdf").toStdString()));
    // Two missing files have no canonical path. Comparing two empty results would make them one
    // document.
    EXPECT_FALSE(SameDocumentKey("/missing/x.pdf", "/missing/y.pdf"));
}

TEST(OpeningMap, UrlListTakesUrlListsAsTheyAreAndConvertsOtherLists) {
    const QList<QUrl> urls{QUrl("file:///a.pdf"), QUrl("file:///b c.pdf")};
    EXPECT_EQ(OpeningMap::UrlList(QVariant::fromValue(urls)), urls);
    // Items of a mixed list are converted one by one, here a QUrl and a string with a space in it.
    EXPECT_EQ(OpeningMap::UrlList(QVariantList{urls[0], "file:///b c.pdf"}), urls);
    EXPECT_TRUE(OpeningMap::UrlList(QVariant()).isEmpty());
}

TEST(MergeFolder, TakesTheFirstFileThatIsNotTheTemporaryCopyUnlessADestinationIsGiven) {
    const QUrl copy = QUrl::fromLocalFile("/tmp/copy-1/report.pdf");
    const QUrl photo = QUrl::fromLocalFile("/a/b/photo.png");
    const QUrl other = QUrl::fromLocalFile("/c/other.pdf");
    const struct {
        QList<QUrl> files;
        QString temp, destination, folder;
    } cases[] = {
        {{photo, other}, "", "", "/a/b/"},
        {{copy, other, photo}, copy.toString(), "", "/c/"},
        {{copy, copy}, copy.toString(), "", "/tmp/copy-1/"},
        {{photo}, "", "file:///x/y/doc.pdf", "/x/y/"},
        {{photo}, "", "/x/y/doc.pdf", "/a/b/"},  // not a URL: ignored
        {{photo}, "", "https://host/y/doc.pdf", "/a/b/"},
    };
    // A destination counts only when it is a file URL; a bare path or an https address falls back
    // to the files. There the temporary copy is skipped, so {copy, other, photo} gives "/c/". When
    // every file is the copy, its own folder is used.
    for (const auto& c : cases)
        EXPECT_EQ(MergeFolder(c.files, c.temp, c.destination), c.folder)
            << c.destination.toStdString();
}

TEST(FreeKeys, NameTheFirstKeyNoDocumentOrFileHas) {
    const QStringList taken = {"/d/letter(merged).pdf", "/d/letter(merged) 2.pdf",
                               "/n/New file 3.pdf", "/n/New file 4.pdf"};
    const KeyTaken isTaken = [&](const QString& key) { return taken.contains(key); };
    const struct {
        QString firstFile, key;
    } merged[] = {
        {"/a/letter.pdf", "/d/letter(merged) 3.pdf"},
        {"/a/archive.tar.gz", "/d/archive.tar(merged).pdf"},
        {"/a/README", "/d/README(merged).pdf"},
        {"/a/my report.png", "/d/my report(merged).pdf"},
    };
    // The bare merged name is tried first, then 2, 3 and so on: "letter" finds the first two taken
    // and gets 3. Only the last suffix goes, which leaves "archive.tar".
    for (const auto& c : merged)
        EXPECT_EQ(FreeMergedKey("/d/", QUrl::fromLocalFile(c.firstFile), "(merged)", isTaken),
                  c.key);

    // The number is an output: it receives the one that was used. Starting from 3, both 3 and 4
    // are taken, so the key and the number come out as 5.
    std::uint64_t number = 0;
    EXPECT_EQ(FreeNewFileKey("/n/", "New file", 2, isTaken, number), "/n/New file 2.pdf");
    EXPECT_EQ(number, 2u);
    EXPECT_EQ(FreeNewFileKey("/n/", "New file", 3, isTaken, number), "/n/New file 5.pdf");
    EXPECT_EQ(number, 5u);
}

TEST(MovedPagesAfterMove, TheBlockLandsWhereTheBridgePutsIt) {
    // Pages below the target leave a gap that the block closes; the listed order is no matter.
    const struct {
        QVariantList pages;
        int to;
        int start, count;
    } cases[] = {
        {{0, 1}, 5, 3, 2},    {{6, 7}, 2, 2, 2}, {{6, 1}, 3, 2, 2}, {{1, 6}, 3, 2, 2},
        {{2, 5, 8}, 6, 4, 3}, {{3}, 3, 3, 1},    {{3}, 4, 3, 1},    {{0, 9}, 10, 8, 2},
    };
    // The target counts positions before the move, so the start is the target less the moved pages
    // below it. For {2, 5, 8} to 6, pages 2 and 5 lie below, giving 6 - 2 = 4 and a count of 3.
    for (const auto& c : cases) {
        const MovedPages moved = MovedPagesAfterMove(c.pages, c.to);
        EXPECT_EQ(moved.start, c.start) << c.to;
        EXPECT_EQ(moved.count, c.count) << c.to;
    }
}

TEST(TempCopies, EachCopyHasItsOwnPrivateFolderAndOnlyCopiesAreDeleted) {
    QTemporaryDir elsewhere;
    const QString stranger = elsewhere.filePath("report.pdf");
    QFile(stranger).open(QIODevice::WriteOnly);
    // Declared outside the block so that the paths can still be checked after the copies object is
    // destroyed.
    QString first, second;
    {
        TempCopies copies;
        first = copies.Reserve("report.pdf");
        second = copies.Reserve("report.pdf");
        ASSERT_FALSE(first.isEmpty());
        EXPECT_NE(first, second);  // same names never share a copy
        EXPECT_TRUE(first.endsWith("/report.pdf"));
        struct stat folder {};
        ASSERT_EQ(stat(QFile::encodeName(QFileInfo(first).path()).constData(), &folder), 0);
        // Only the owner may read, write or enter the folder of a copy.
        EXPECT_EQ(folder.st_mode & 0777, 0700u);
        QFile(first).open(QIODevice::WriteOnly);
        QFile(second).open(QIODevice::WriteOnly);

        EXPECT_TRUE(copies.Owns(first));
        EXPECT_FALSE(copies.Owns(stranger));
        // Removal is refused for a path that was not reserved here, and the file stays.
        EXPECT_FALSE(copies.Remove(stranger));
        EXPECT_FALSE(copies.Remove(""));
        EXPECT_TRUE(QFile::exists(stranger));

        // Removing a copy deletes its folder too and ends its ownership, so a second removal of
        // the same path returns false.
        EXPECT_TRUE(copies.Remove(first));
        EXPECT_FALSE(QFileInfo::exists(QFileInfo(first).path()));
        EXPECT_FALSE(copies.Owns(first));
        EXPECT_FALSE(copies.Remove(first));
        EXPECT_TRUE(QFile::exists(second));
    }
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(second).path()));  // what is left goes with them
}

TEST(TempCopies, NoFolderNoCopy) {
    QTemporaryDir base;
    TempCopies copies(base.filePath("missing"));
    // A missing base folder is not created; the caller gets an empty path and has to check for it.
    EXPECT_TRUE(copies.Reserve("report.pdf").isEmpty());
}
