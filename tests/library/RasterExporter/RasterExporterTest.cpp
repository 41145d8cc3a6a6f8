/*
 * Tests of an exporter that turns PDF pages into image files and pictures into PDFs. Pages come
 * from a fake provider, while the images are written to a real folder, where their names and pixel
 * sizes are checked. An exported PDF ends with a list of paths, a picture with a single path, and
 * a failure with a typed error. A refused task only returns false. Several tests also check that
 * failures leave no files behind and that the provider has nothing left open.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "ConverterSpies.h"
#include "FakePDFProvider.h"
#include "SmallDisk.h"
#include "rasterexporter/RasterExporter.h"

using namespace Kestrix::PDF;
using Converter::AbstractConverter;
using Converter::RasterExporter;
using Testing::FakePDFProvider;

namespace {

// Points, at 72 to the inch: at 150 dpi this becomes 612 * 150 / 72 = 1275 by 792 * 150 / 72 =
// 1650 pixels.
const Size kLetter{612, 792};

class RasterExporterTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(QDir().mkpath(out())); }

    QString in(const QString& name) const { return dir.filePath(name); }
    QString out() const { return dir.filePath("out"); }
    // Makes the file known to the provider. Tests that need a file the provider can't open create
    // it only on disk instead.
    void AddFile(const QString& name, std::vector<Size> pages) {
        provider->AddFile(in(name).toStdString(), std::move(pages));
    }
    // For page images only the folder of the destination counts, as their names come from the
    // source; hence the default name. A picture turned into a PDF does use the destination's name.
    AbstractConverter::Task task(const QString& source, const QString& format,
                                 const QString& destinationName = "ignored") const {
        return {format, in(source), out() + "/" + destinationName, {}};
    }

    bool Run(const AbstractConverter::Task& task) { return spies.Run(exporter, task); }

    QTemporaryDir dir;
    std::shared_ptr<FakePDFProvider> provider = std::make_shared<FakePDFProvider>();
    // The order of members is binding: the spies need the exporter's address, and the references
    // below them point into the spies.
    RasterExporter exporter{provider};
    Testing::ConverterSpies spies{&exporter};
    QSignalSpy& listFinished = spies.listFinished;
    QSignalSpy& finished = spies.finished;
    QSignalSpy& failed = spies.failed;
};

}  // namespace

TEST_F(RasterExporterTest, WritesOneImagePerPageAt150Dpi) {
    struct Case {
        const char* name;
        QString source;
        std::vector<Size> pages;
        QString format;
        QStringList existing;                             // already in out/
        std::vector<std::pair<QString, QSize>> expected;  // file name in out/, pixel size
    };
    // Pixel sizes are cut after scaling, not before: 100.9 * 150 / 72 = 210.2 gives 210, where
    // cutting to 100 points first would give 208. Only the last suffix is dropped, so a.pdf.pdf
    // yields a.pdf_page_1.jpg. A taken name renumbers that page alone, and a document without
    // pages succeeds with an empty list.
    const std::vector<Case> cases = {
        {"three pages",
         "Report.pdf",
         {kLetter, kLetter, kLetter},
         "png",
         {},
         {{"Report_page_1.png", {1275, 1650}},
          {"Report_page_2.png", {1275, 1650}},
          {"Report_page_3.png", {1275, 1650}}}},
        {"taken name",
         "Report.pdf",
         {kLetter, kLetter, kLetter},
         "png",
         {"Report_page_2.png"},
         {{"Report_page_1.png", {1275, 1650}},
          {"Report_page_2(1).png", {1275, 1650}},
          {"Report_page_3.png", {1275, 1650}}}},
        {"truncated sizes, doubled suffix",
         "a.pdf.pdf",
         {{100.9, 50.5}},
         "jpg",
         {},
         {{"a.pdf_page_1.jpg", {210, 105}}}},
        {"upper-case suffix",
         "SCAN.PDF",
         {{72, 144}, {144, 72}},
         "bmp",
         {},
         {{"SCAN_page_1.bmp", {150, 300}}, {"SCAN_page_2.bmp", {300, 150}}}},
        {"no pages", "empty.pdf", {}, "jpeg", {}, {}},
    };
    for (const Case& c : cases) {
        // Several cases use the same source, so images left by an earlier one would count as taken
        // names and change the result.
        QDir(out()).removeRecursively();
        QDir().mkpath(out());
        // Opening for writing is enough to create an empty file; its size must still be 0 after
        // the export, or it was overwritten.
        for (const QString& name : c.existing) QFile(out() + "/" + name).open(QIODevice::WriteOnly);
        AddFile(c.source, c.pages);
        listFinished.clear();

        EXPECT_TRUE(Run(task(c.source, c.format))) << c.name;

        ASSERT_EQ(listFinished.count(), 1) << c.name;
        EXPECT_EQ(listFinished.at(0).at(0).toString(), in(c.source));
        QStringList expectedPaths;
        for (const auto& [name, size] : c.expected) {
            expectedPaths << out() + "/" + name;
            EXPECT_EQ(QImageReader(out() + "/" + name).size(), size)
                << c.name << " " << name.toStdString();
        }
        // Comparing the lists as a whole also checks that the paths come in page order.
        EXPECT_EQ(listFinished.at(0).at(1).toStringList(), expectedPaths) << c.name;
        for (const QString& name : c.existing)
            EXPECT_EQ(QFileInfo(out() + "/" + name).size(), 0) << "replaced " << name.toStdString();
        EXPECT_EQ(provider->OpenCount(), 0u) << c.name;
    }
    // The spies for these two are never cleared in the loop, so the zeros hold for all cases
    // together.
    EXPECT_EQ(failed.count(), 0);
    EXPECT_EQ(finished.count(), 0);
}

TEST_F(RasterExporterTest, HugePagesRenderAtABoundedSize) {
    // At 150 dpi this page would be 14400 * 150 / 72 = 30000 pixels a side, or 900 million pixels.
    AddFile("poster.pdf", {{14400, 14400}});
    EXPECT_TRUE(Run(task("poster.pdf", "png")));
    ASSERT_EQ(provider->renderedSizes.size(), 1u);
    const QSize size = provider->renderedSizes.front();
    EXPECT_EQ(size.width(), size.height());
    // The limit is 67108864 pixels, which for a square page means at most 8192 a side. The lower
    // bound that follows keeps the page from being shrunk far more than needed.
    EXPECT_LE(qint64(size.width()) * size.height(), 64 * 1024 * 1024);
    EXPECT_GT(size.width(), 4000);
}

TEST_F(RasterExporterTest, FailuresAreTypedAndLeaveNothingBehind) {
    AddFile("counts.pdf", {kLetter});
    provider->files[in("counts.pdf").toStdString()].countFails = true;
    QFile(in("broken.pdf")).open(QIODevice::WriteOnly);  // exists, but the engine can't open it

    struct Case {
        const char* name;
        QString source;
        AbstractConverter::ErrorType error;
    };
    for (const Case& c :
         {Case{"cannot open", "broken.pdf", AbstractConverter::ReadError},
          Case{"cannot count", "counts.pdf", AbstractConverter::ReadError},
          Case{"picture cannot open", "broken.png", AbstractConverter::ReadError}}) {
        // The picture has to exist on disk, because a missing source is refused before an attempt
        // to open it and would send no signal.
        if (c.source.endsWith(".png")) QFile(in(c.source)).open(QIODevice::WriteOnly);
        failed.clear();
        EXPECT_TRUE(Run(task(c.source, "png"))) << c.name;
        ASSERT_EQ(failed.count(), 1) << c.name;
        EXPECT_EQ(failed.at(0).at(0).toString(), in(c.source));
        EXPECT_EQ(spies.errorAt(0), c.error) << c.name;
        EXPECT_EQ(provider->OpenCount(), 0u) << c.name;
    }
    // Neither spy is cleared in this test, so no case may have reported success besides its
    // failure.
    EXPECT_EQ(listFinished.count() + finished.count(), 0);
}

TEST_F(RasterExporterTest, UnwritableDestinationFailsWithoutPartialImages) {
    AddFile("Report.pdf", {kLetter, kLetter});
    AbstractConverter::Task toMissingFolder = task("Report.pdf", "png");
    // Nothing creates the folder "gone", and the exporter must report a write error instead of
    // making it.
    toMissingFolder.destination = dir.filePath("gone/x.png");
    EXPECT_TRUE(Run(toMissingFolder));
    ASSERT_EQ(failed.count(), 1);
    EXPECT_EQ(spies.errorAt(0), AbstractConverter::WriteError);

    // Page 2 cannot be rendered: page 1, already written, goes again.
    provider->nullImagePages.insert(1);
    EXPECT_TRUE(Run(task("Report.pdf", "png")));
    // The spy isn't cleared after the first failure, so this one is the second entry, at index 1.
    ASSERT_EQ(failed.count(), 2);
    EXPECT_EQ(spies.errorAt(1), AbstractConverter::WriteError);
    EXPECT_TRUE(QDir(out()).isEmpty());
    EXPECT_EQ(provider->OpenCount(), 0u);
    EXPECT_EQ(listFinished.count(), 0);
}

// A disk without room for a page image (a white Letter page takes 6 MB as BMP), or without any
// room left: the export fails as a write, and no image, whole or short, nor temporary stays.
TEST_F(RasterExporterTest, AFullDiskFailsTheExportWithoutPartialImages) {
    Folvex::Test::SmallDisk disk(dir.filePath("disk").toStdString());
    if (!disk.mounted()) GTEST_SKIP() << "mounting a small file system needs root";
    AddFile("Report.pdf", {kLetter, kLetter});
    // A BMP of 1275 * 1650 pixels with 3 bytes each takes about 6.3 MB, so 4 MB let the write
    // begin but not end. White pages compress to very little as PNG or JPEG, so these formats get
    // no room at all.
    const struct {
        const char* format;
        std::uint64_t room;
    } cases[] = {{"bmp", 4u << 20}, {"png", 0}, {"jpg", 0}};
    for (const auto& c : cases) {
        disk.Empty();
        ASSERT_TRUE(disk.LeaveFree(c.room)) << c.format;
        AbstractConverter::Task toDisk = task("Report.pdf", c.format);
        // The suffix is added to "x." just to form a path; it is the folder, on the small disk,
        // that decides where the images go.
        toDisk.destination = QString::fromStdString(disk.PathOf("x.") + c.format);
        failed.clear();
        EXPECT_TRUE(Run(toDisk)) << c.format;
        ASSERT_EQ(failed.count(), 1) << c.format;
        EXPECT_EQ(spies.errorAt(0), AbstractConverter::WriteError) << c.format;
        EXPECT_EQ(disk.Files(), std::vector<std::string>()) << c.format;
    }
    EXPECT_EQ(listFinished.count(), 0);
    EXPECT_EQ(provider->OpenCount(), 0u);
}

TEST_F(RasterExporterTest, PicturesBecomePdfsWithoutReplacingFiles) {
    AddFile("IMG_001.JPG", {{640, 480}});
    QFile existing(out() + "/IMG_001.JPG.pdf");
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.write("user's file");
    existing.close();

    EXPECT_TRUE(Run(task("IMG_001.JPG", "pdf", "IMG_001.JPG.pdf")));
    ASSERT_EQ(finished.count(), 1);
    // The number goes before the last suffix only, so the ".JPG" inside the name stays where it
    // was.
    EXPECT_EQ(finished.at(0).at(1).toString(), out() + "/IMG_001.JPG(1).pdf");
    EXPECT_TRUE(QFile::exists(out() + "/IMG_001.JPG(1).pdf"));
    QFile kept(out() + "/IMG_001.JPG.pdf");
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), "user's file");

    // No such file exists, so the name is used without a number and the save itself is what fails.
    provider->unsavable.insert((out() + "/blocked.pdf").toStdString());
    EXPECT_TRUE(Run(task("IMG_001.JPG", "pdf", "blocked.pdf")));
    ASSERT_EQ(failed.count(), 1);
    EXPECT_EQ(spies.errorAt(0), AbstractConverter::WriteError);
    EXPECT_EQ(provider->OpenCount(), 0u);
}

TEST_F(RasterExporterTest, RefusalsSendNoSignal) {
    AddFile("a.pdf", {kLetter});
    // Formats are given without a dot, so ".png" is unknown; the second task names a source that
    // isn't on disk. In both cases the return value is the caller's only notice.
    EXPECT_FALSE(exporter.ConvertFile(task("a.pdf", ".png")));
    EXPECT_FALSE(exporter.ConvertFile(task("missing.pdf", "png")));
    EXPECT_EQ(failed.count() + finished.count() + listFinished.count(), 0);
    // Cancelling counts as a success even with nothing running.
    EXPECT_TRUE(exporter.CancelConvertation());
    EXPECT_TRUE(exporter.DoesServiceAvailable());
    // Lists compare by order too, so the formats must come in exactly this sequence.
    EXPECT_EQ(exporter.GetSupportedFormats().at("pdf"), (QStringList{"jpg", "jpeg", "png", "bmp"}));
    EXPECT_EQ(exporter.GetSupportedFormats().at("bmp"), QStringList{"pdf"});
}
