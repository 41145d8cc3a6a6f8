/*
 * Checks paths first as plain text, which needs no file to exist, and then on a small tree in the
 * temporary folder. Operations there answer with true or false, so a refused copy or a missing
 * file shows as a result and not as an exception.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "kestrix/ioPath.h"

using Kestrix::ioPath;

// A child with a leading slash is still placed below the folder, where std::filesystem::path would
// let it replace the folder. An empty folder adds no separator at all.
TEST(ioPath, JoinsWithExactlyOneSeparator) {
    struct Case {
        const char* folder;
        const char* child;
        const char* joined;
    };
    for (const Case& c : {Case{"/a/b", "c.pdf", "/a/b/c.pdf"}, Case{"/a/b/", "c.pdf", "/a/b/c.pdf"},
                          Case{"/a/b//", "/c.pdf", "/a/b/c.pdf"}, Case{"/", "c.pdf", "/c.pdf"},
                          Case{"", "c.pdf", "c.pdf"}}) {
        EXPECT_EQ((ioPath(c.folder) / c.child).string(), c.joined) << c.folder << " + " << c.child;
    }
}

TEST(ioPath, SplitsNames) {
    const ioPath p("/x/y/report.tar.gz");
    EXPECT_EQ(p.filename(), "report.tar.gz");
    EXPECT_EQ(p.stem(), "report.tar");
    EXPECT_EQ(p.extension(), ".gz");
    EXPECT_EQ(p.parent().string(), "/x/y");
    // A dot that starts the name marks a hidden file and does not begin an extension.
    EXPECT_EQ(ioPath("/x/.hidden").extension(), "");
    EXPECT_EQ(ioPath("/x/noext").extension(), "");
    EXPECT_EQ(ioPath("/x/a.pdf").withExtension(".png").string(), "/x/a.png");
}

TEST(ioPath, FileOperationsReportFailureInsteadOfThrowing) {
    // The process id keeps test runs at the same time out of each other's folder.
    const ioPath dir = ioPath::tempDirectory() / ("iopath-test-" + std::to_string(::getpid()));
    ASSERT_TRUE((dir / "sub").createDirectories());
    const ioPath file = dir / "sub" / "f.txt";
    // The stream is a temporary that closes at the end of this statement, so all 5 bytes are in
    // the file before its size is read.
    std::ofstream(file.string()) << "hello";
    EXPECT_TRUE(file.exists());
    EXPECT_EQ(file.fileSize(), 5u);
    EXPECT_FALSE(file.copyTo(file));  // exists, no overwrite
    EXPECT_TRUE(file.rename(dir / "g.txt"));
    EXPECT_FALSE(file.exists());
    EXPECT_EQ((dir / "g.txt").fileSize(), 5u);
    // The two entries are "sub", now empty, and "g.txt".
    EXPECT_EQ(dir.list().size(), 2u);
    EXPECT_FALSE(ioPath("/nonexistent/x").remove());
    EXPECT_FALSE(ioPath("/proc/forbidden-dir").createDirectory());
    EXPECT_TRUE(dir.removeAll());
    EXPECT_FALSE(dir.exists());
}
