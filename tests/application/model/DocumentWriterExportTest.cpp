/*
 * Runs page exports through the model's Writer() and judges them by what lands on disk and which
 * error signals fire. Each test sends a request, waits for it to finish, then reads the target
 * folder back. Image exports take page indices, a file name to build on, and a flag that allows
 * overwriting. The document export takes only indices and a file. Exports run in the background,
 * so nothing may be checked before pageOperationsDone, or a polled condition, has come true.
 */
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QSignalSpy>

#include "PagesModelBridgeFixture.h"
#include "SmallDisk.h"
#include "model/DocumentWriter.h"

using namespace Kestrix::PDF;
using namespace Kestrix::PDF::Testing;

namespace {

class ExportBridge : public PagesModelBridge {
protected:
    void SetUp() override {
        PagesModelBridge::SetUp();
        ASSERT_TRUE(out.isValid());
        model = makeModel(documentId);
    }

    QUrl target(const QString& name) { return QUrl::fromLocalFile(out.filePath(name)); }
    QSize imageSize(const QString& name) { return QImageReader(out.filePath(name)).size(); }
    QStringList written() { return QDir(out.path()).entryList(QDir::Files, QDir::Name); }

    // A new folder for each test, so written() starts out empty. It is declared before the model
    // so that the model is destroyed first, while the folder still exists.
    QTemporaryDir out;
    std::unique_ptr<PagesModel> model;
};

TEST_F(ExportBridge, ListedPagesBecomeImagesAt150DotsPerInch) {
    QSignalSpy error(model.get(), &PagesModel::unknownError);
    model->Writer().SavePagesToImagesRequested({2, 0}, target("scan.png"), false);
    ASSERT_TRUE(pageOperationsDone(*model));

    EXPECT_EQ(error.count(), 0);
    // The request counts pages from 0 and the file names count from 1, so {2, 0} gives scan_page_3
    // and scan_page_1. written() sorts by name and therefore says nothing about the order of
    // writing.
    EXPECT_EQ(written(), QStringList({"scan_page_1.png", "scan_page_3.png"}));
    // At 150 dots per inch a pixel is 72/150 of a point, so 1239 by 1754 pixels is about 595 by
    // 842 points. The other page has the same sides swapped.
    EXPECT_EQ(imageSize("scan_page_1.png"), QSize(1239, 1754));
    EXPECT_EQ(imageSize("scan_page_3.png"), QSize(1754, 1239));
    EXPECT_EQ(QImageReader(out.filePath("scan_page_3.png")).format(), "png");
}

TEST_F(ExportBridge, AnExistingFileWaitsForConsentAndThenTheRestFollows) {
    QFile existing(out.filePath("scan_page_2.jpg"));
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    // Plain text under a .jpg name: QImageReader finds no size in it, so an invalid size later
    // proves that no image took its place.
    existing.write("keep me");
    existing.close();
    QSignalSpy exists(model.get(), &PagesModel::fileExistsError);

    model->Writer().SavePagesToImagesRequested({0, 1, 2}, target("scan.jpg"), false);
    ASSERT_TRUE(pageOperationsDone(*model));

    ASSERT_EQ(exists.count(), 1);
    EXPECT_EQ(exists.at(0).at(0).toString(), out.filePath("scan_page_2.jpg"));
    EXPECT_EQ(exists.at(0).at(1).toUrl(), target("scan.jpg"));
    EXPECT_EQ(exists.at(0).at(2).toInt(), 1);
    // The export stops at the clash instead of skipping it, so page 3 is not there yet.
    EXPECT_EQ(written(), QStringList({"scan_page_1.jpg", "scan_page_2.jpg"}));
    EXPECT_FALSE(imageSize("scan_page_2.jpg").isValid());  // untouched

    // Only page index 1 is named, yet scan_page_3.jpg appears as well: agreeing to the overwrite
    // also resumes the pages left over from the first request.
    model->Writer().SavePagesToImagesRequested({1}, target("scan.jpg"), true);
    ASSERT_TRUE(pageOperationsDone(*model));

    EXPECT_EQ(exists.count(), 1);
    EXPECT_EQ(written(), QStringList({"scan_page_1.jpg", "scan_page_2.jpg", "scan_page_3.jpg"}));
    EXPECT_EQ(imageSize("scan_page_2.jpg"), QSize(1275, 1650));
}

TEST_F(ExportBridge, ATargetWithoutAnImageFormatWritesNothingAndSaysSo) {
    for (const QString name : {"scan", "scan.notaformat"}) {
        SCOPED_TRACE(name.toStdString());
        QSignalSpy error(model.get(), &PagesModel::unknownError);
        model->Writer().SavePagesToImagesRequested({0, 1}, target(name), false);
        ASSERT_TRUE(pageOperationsDone(*model));
        // One error for the whole request, although it lists two pages. The spy is made anew for
        // each name, so the counts do not add up.
        EXPECT_EQ(error.count(), 1);
        EXPECT_TRUE(written().isEmpty());  // no half-written or temporary file either
    }
}

// The user agreed to replace an image, but the disk has no room for the new one: the old one
// stays as it was, whole, and the export says it failed.
TEST_F(ExportBridge, AFullDiskKeepsTheImageTheExportWouldReplace) {
    Folvex::Test::SmallDisk disk(out.filePath("disk").toStdString());
    if (!disk.mounted()) GTEST_SKIP() << "mounting a small file system needs root";
    const std::string kept = disk.PathOf("scan_page_1.png");
    ASSERT_TRUE(Folvex::Test::WriteFile(kept, "the user's picture"));
    // This has to follow the writing of the old picture, which needs room itself.
    ASSERT_TRUE(disk.LeaveFree(0));
    QSignalSpy error(model.get(), &PagesModel::unknownError);

    model->Writer().SavePagesToImagesRequested(
        {0}, QUrl::fromLocalFile(QString::fromStdString(disk.PathOf("scan.png"))), true);
    ASSERT_TRUE(pageOperationsDone(*model));

    EXPECT_EQ(error.count(), 1);
    EXPECT_EQ(Folvex::Test::ReadFile(kept), "the user's picture");
    // The failed attempt leaves no partial or temporary file beside the old picture.
    EXPECT_EQ(disk.Files(), std::vector<std::string>{"scan_page_1.png"});
}

TEST_F(ExportBridge, ListedPagesBecomeADocumentInListOrder) {
    QSignalSpy error(model.get(), &PagesModel::unknownError);
    const QString file = out.filePath("extract.pdf");

    model->Writer().SavePagesToDocumentRequested({2, 0}, QUrl::fromLocalFile(file));

    const std::vector<QSizeF> listed{kPageSizes[2], kPageSizes[0]};
    // Polls the file itself, so pageSizesOf is also called while the file is missing or
    // unfinished. The order of the sizes shows that page index 2 comes first.
    EXPECT_TRUE(QTest::qWaitFor([&] { return pageSizesOf(file) == listed; }, 60000));
    EXPECT_EQ(error.count(), 0);
    EXPECT_EQ(pageSizesOf(path), kPageSizes);
    EXPECT_FALSE(model->HasChanges());

    // The same spy is still at 0 here, so a count of 1 belongs to this request, whose folder does
    // not exist.
    model->Writer().SavePagesToDocumentRequested({0}, target("missing-folder/extract.pdf"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return error.count() == 1; }, 60000));
}

}  // namespace
