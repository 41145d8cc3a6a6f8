/*
 * Runs RasterExporter on real files and waits for its signals. One test turns pictures into PDFs
 * where one output name is already taken, the other feeds in PDFs that cannot be read. Run tells
 * only that a task was accepted and ended in time, so the tests use the recorded signals to tell
 * success from failure.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QImageReader>
#include <QSignalSpy>
#include <QTest>

#include "ConverterSpies.h"
#include "Fixtures.h"
#include "rasterexporter/RasterExporter.h"

using Kestrix::PDF::Converter::AbstractConverter;
using Kestrix::PDF::Converter::RasterExporter;

namespace {

class RasterExporterOnDisk : public ::testing::Test, public Folvex::Test::OnDiskFixture {
protected:
    void SetUp() override { ASSERT_TRUE(QDir().mkpath(path("out"))); }

    bool Run(const AbstractConverter::Task& task) { return spies.Run(exporter, task); }

    // Must stay above spies, which connects to it on construction.
    RasterExporter exporter{hub};
    Kestrix::PDF::Testing::ConverterSpies spies{&exporter};
    QSignalSpy& listFinished = spies.listFinished;
    QSignalSpy& finished = spies.finished;
    QSignalSpy& failed = spies.failed;
};

}  // namespace

TEST_F(RasterExporterOnDisk, PicturesBecomeOnePagePdfs) {
    MakePicture("IMG_001.JPG", {320, 240});
    MakePicture("scan.png", {100, 50});
    QFile taken(path("out/scan.png.pdf"));
    ASSERT_TRUE(taken.open(QIODevice::WriteOnly));
    taken.write("not mine to replace");
    taken.close();

    ASSERT_TRUE(Run({"pdf", path("IMG_001.JPG"), path("out/IMG_001.JPG.pdf"), {}}));
    ASSERT_TRUE(Run({"pdf", path("scan.png"), path("out/scan.png.pdf"), {}}));
    ASSERT_EQ(finished.count(), 2);
    EXPECT_EQ(finished.at(0).at(1).toString(), path("out/IMG_001.JPG.pdf"));
    // The taken name gets its number before the last extension: scan.png.pdf becomes
    // scan.png(1).pdf, and the file in the way keeps its bytes.
    EXPECT_EQ(finished.at(1).at(1).toString(), path("out/scan.png(1).pdf"));
    EXPECT_EQ(PageSizes(path("out/IMG_001.JPG.pdf")), (std::vector<QSizeF>{{320, 240}}));
    EXPECT_EQ(PageSizes(path("out/scan.png(1).pdf")), (std::vector<QSizeF>{{100, 50}}));
    ASSERT_TRUE(taken.open(QIODevice::ReadOnly));
    EXPECT_EQ(taken.readAll(), "not mine to replace");
}

TEST_F(RasterExporterOnDisk, BadInputFailsWithItsType) {
    QFile broken(path("broken.pdf"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("%PDF-1.7\nthis is not a PDF body");
    broken.close();
    MakeProtectedPdf("locked.pdf", {{612, 792}}, "pw");

    EXPECT_TRUE(Run({"png", path("broken.pdf"), path("out/x.png"), {}}));
    EXPECT_TRUE(Run({"png", path("locked.pdf"), path("out/x.png"), {}}));
    // The two tasks above are accepted and end in Failed. A missing source is expected to be
    // refused instead, so the failure count stays at two.
    EXPECT_FALSE(Run({"png", path("missing.pdf"), path("out/x.png"), {}}));
    ASSERT_EQ(failed.count(), 2);
    EXPECT_EQ(spies.errorAt(0), AbstractConverter::ReadError);
    EXPECT_EQ(spies.errorAt(1), AbstractConverter::ReadError);
    EXPECT_TRUE(QDir(path("out")).isEmpty());
}
