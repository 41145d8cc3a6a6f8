/*
 * Converts and merges real files through the local engine and checks what remains on disk as well
 * as what was reported. Sources are written to the fixture's temporary folder, and a protected one
 * must go through Check before the job, since that is where its password is given. Local work runs
 * in the background, so the tests turn the event loop until the job ends. A cloud task ends only
 * when the test completes it, so there the wait stops once the task has arrived.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QSet>

#include "ConvertFixture.h"

using namespace Folvex::Test;
using Task = Kestrix::PDF::Converter::AbstractConverter::Task;

namespace {

// The cloud client's formats; tasks stay running until the test completes them.
std::shared_ptr<ScriptedConverter> FakeCloud() {
    return std::make_shared<ScriptedConverter>(
        std::map<QString, QStringList>{{"pdf", {"docx", "html", "txt", "epub"}}});
}

// A file that can't be opened reads as empty, so a deleted one fails the comparison with its
// expected content.
QByteArray Bytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

TEST(ConvertOnDisk, APdfBecomesOneImagePerPage) {
    ConvertFixture f(FakeCloud());
    f.MakePdf("book.pdf", 3);
    f.ConvertUntil({"book.pdf"}, "PNG");
    // Progress is counted in pages, 100 / 3 = 33.3333 for the first. Image names drop the source
    // suffix and number the pages from 1, unlike documents, which keep the whole name.
    EXPECT_EQ(f.log, QStringList({"fileConvertationProgress book.pdf 33.3333",
                                  "fileConvertationProgress book.pdf 66.6667",
                                  "fileConvertationProgress book.pdf 100",
                                  "imageConvertationFinished book.pdf -> "
                                  "book_page_1.png,book_page_2.png,book_page_3.png"}));
    EXPECT_EQ(f.outFiles(), QStringList({"book_page_1.png", "book_page_2.png", "book_page_3.png"}));
    EXPECT_EQ(f.ConvertedEvents(),
              std::vector<std::string>{"SUCCESS=YES CANCELED=NO UNCONVERTED=0"});
}

TEST(ConvertOnDisk, APasswordProtectedPdfConvertsWithThePasswordTheUserGave) {
    ConvertFixture f(FakeCloud());
    f.MakeProtectedPdf("locked.pdf", 2, "sesame");
    f.passwordAnswers = {std::string("sesame")};
    ASSERT_EQ(f.Check("locked.pdf"), 0);
    f.ConvertUntil({"locked.pdf"}, "JPEG");
    EXPECT_EQ(f.outFiles(), QStringList({"locked_page_1.jpg", "locked_page_2.jpg"}));
    EXPECT_FALSE(f.log.join('\n').contains("failed"));
}

TEST(ConvertOnDisk, MergingToPdfJoinsEveryResultIntoTheFirstAndLeavesOnlyIt) {
    ConvertFixture f(FakeCloud());
    f.MakePicture("a.png");
    f.MakePdf("b.pdf", 2);
    f.MakeProtectedPdf("locked.pdf", 1, "sesame");
    f.passwordAnswers = {std::string("sesame")};
    ASSERT_EQ(f.Check("locked.pdf"), 0);
    f.ConvertUntil({"a.png", "b.pdf", "locked.pdf"}, "PDF", true);
    // Only the merge is reported; the files that went into it get no lines of their own.
    EXPECT_EQ(f.log, QStringList{"mergeFinished a.png.pdf"});
    EXPECT_EQ(f.outFiles(), QStringList{"a.png.pdf"});
    // One page from the picture, two from b.pdf and one from locked.pdf. The count is read without
    // a password, so the protected source doesn't make the result protected.
    EXPECT_EQ(f.PageCount(f.path("out/a.png.pdf")), 4);
    EXPECT_EQ(f.ConvertedEvents(),
              std::vector<std::string>{"SUCCESS=YES CANCELED=NO UNCONVERTED=0"});
}

TEST(ConvertOnDisk, MergingToPdfNeverTouchesAFileItDidNotWrite) {
    ConvertFixture f(FakeCloud());
    f.MakePdf("a.pdf", 1);
    f.MakePdf("b.pdf", 2);
    // This is the name the copy of b.pdf would normally get in the output folder, so the job has
    // to put its copy elsewhere and must not delete this file when it cleans up.
    f.MakeFile("out/b.pdf.pdf", "mine");
    f.ConvertUntil({"a.pdf", "b.pdf"}, "PDF", true);
    EXPECT_EQ(f.log, QStringList{"mergeFinished a.pdf.pdf"});
    EXPECT_EQ(f.outFiles(), QStringList({"a.pdf.pdf", "b.pdf.pdf"}));
    EXPECT_EQ(Bytes(f.path("out/b.pdf.pdf")), QByteArray("mine"));
    // 1 + 2 pages: the merge used the real b.pdf, not the file that was already there under the
    // copy's name.
    EXPECT_EQ(f.PageCount(f.path("out/a.pdf.pdf")), 3);
}

TEST(ConvertOnDisk, MergingToPdfWhenEveryFileFailsLeavesNothing) {
    ConvertFixture f(FakeCloud());
    f.MakeFile("x.png", "not a picture");
    f.MakeFile("y.jpg", "not a picture");
    f.ConvertUntil({"x.png", "y.jpg"}, "PDF", true);
    // Each file is reported when its own job ends, in either order; the merge comes last.
    ASSERT_EQ(f.log.size(), 3);
    EXPECT_EQ(f.log.last(), "failedToMergeFiles ");
    // Compares everything but the last entry as a set, since the order of the two failures is not
    // fixed.
    EXPECT_EQ(QSet<QString>(f.log.begin(), f.log.end() - 1),
              QSet<QString>({"failed x.png", "failed y.jpg"}));
    EXPECT_TRUE(f.outFiles().isEmpty());
    EXPECT_EQ(f.ConvertedEvents(),
              std::vector<std::string>{"SUCCESS=NO CANCELED=NO UNCONVERTED=2"});
}

TEST(ConvertOnDisk, MergingToAnotherFormatConvertsOneMergedDocumentThatGoesAway) {
    const auto cloud = FakeCloud();
    ConvertFixture f(cloud);
    f.MakePdf("a.pdf", 1);
    f.MakeProtectedPdf("locked.pdf", 2, "sesame");
    f.passwordAnswers = {std::string("sesame")};
    ASSERT_EQ(f.Check("locked.pdf"), 0);
    f.ConvertUntil({"a.pdf", "locked.pdf"}, "Word", true,
                   [&cloud] { return !cloud->tasks.empty(); });
    // Two sources but one task: the merge comes before the conversion, and the cloud sees only the
    // merged document.
    ASSERT_EQ(cloud->tasks.size(), 1u);
    const Task task = cloud->tasks[0];
    EXPECT_EQ(QFileInfo(task.source).fileName(), "a_merged.pdf");
    EXPECT_TRUE(task.options.empty());
    // 1 + 2 pages, readable without a password although one source was protected.
    EXPECT_EQ(f.PageCount(task.source), 3);

    cloud->Complete(task);
    EXPECT_EQ(f.log, QStringList{"convertationFinished a_merged.pdf -> a_merged.pdf.docx"});
    EXPECT_EQ(f.outFiles(), QStringList{"a_merged.pdf.docx"});
    EXPECT_TRUE(QFileInfo::exists(task.source));
    // The merged document outlives its job and is removed with the controller, so it must still
    // exist before this line and be gone after it.
    f.controller.reset();
    EXPECT_FALSE(QFileInfo::exists(task.source));
}
