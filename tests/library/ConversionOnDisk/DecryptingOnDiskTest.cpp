/*
 * Converts a password-protected two-page PDF through UnencryptDocWrapper, which hands an
 * unprotected copy to the converter it wraps. That inner converter is the real RasterExporter for
 * the whole path, or a FakeConverter that shows what it was given. Results arrive by signal after
 * ConvertFile returns, so the tests wait for them. Each test also checks that the temporary folder
 * ends up empty.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QImageReader>
#include <QSignalSpy>
#include <QTest>

#include "FakeConverter.h"
#include "Fixtures.h"
#include "TestFileSystem.h"
#include "converterchain/UnencryptDocWrapper.h"
#include "nameforge/UniqueFileNameGenerator.h"
#include "rasterexporter/RasterExporter.h"

using namespace Kestrix::PDF;
using Converter::AbstractConverter;
using Converter::Testing::FakeConverter;

namespace {

class DecryptingOnDisk : public ::testing::Test, public Folvex::Test::OnDiskFixture {
protected:
    void SetUp() override {
        ASSERT_TRUE(QDir().mkpath(path("out")));
        ASSERT_TRUE(QDir().mkpath(path("tmp")));
        MakeProtectedPdf("Locked.pdf", {{612, 792}, {612, 792}}, "s3cret");
    }

    // The file system is set on the tmp folder, the one the tests later expect to be empty.
    std::unique_ptr<Converter::UnencryptDocWrapper> Wrap(std::shared_ptr<AbstractConverter> inner) {
        return std::make_unique<Converter::UnencryptDocWrapper>(
            std::make_shared<UniqueFileNameGenerator>(), inner, hub,
            std::make_shared<Testing::TestFileSystem>(Kestrix::ioPath(path("tmp").toStdString())));
    }

    AbstractConverter::Task Task(const std::string& password) const {
        AbstractConverter::Task task{"png", path("Locked.pdf"), path("out/Locked.png"), {}};
        task.options[AbstractConverter::kNeedExportOption] = true;
        task.options[AbstractConverter::kPasswordOption] = password;
        return task;
    }
};

}  // namespace

TEST_F(DecryptingOnDisk, ProtectedPdfConvertsThroughAnUnprotectedCopy) {
    auto wrapper = Wrap(std::make_shared<Converter::RasterExporter>(hub));
    // The spy is connected before the conversion starts, so no early signal is missed. Finished is
    // overloaded, and qOverload picks the form that carries the list of files.
    QSignalSpy finished(wrapper.get(),
                        qOverload<QString const&, QStringList>(&AbstractConverter::Finished));

    ASSERT_TRUE(wrapper->ConvertFile(Task("s3cret")));

    ASSERT_TRUE(finished.wait(10000));
    EXPECT_EQ(finished.at(0).at(0).toString(), path("Locked.pdf"));
    EXPECT_EQ(finished.at(0).at(1).toStringList(),
              (QStringList{path("out/Locked_page_1.png"), path("out/Locked_page_2.png")}));
    // 612 x 792 points at 150 dots per inch: 612 / 72 * 150 = 1275 and 792 / 72 * 150 = 1650.
    EXPECT_EQ(QImageReader(path("out/Locked_page_2.png")).size(), QSize(1275, 1650));
    EXPECT_TRUE(QDir(path("tmp")).isEmpty()) << "the decrypted copy must be gone";
}

TEST_F(DecryptingOnDisk, CopyOpensWithoutAPassword) {
    auto inspector = std::make_shared<FakeConverter>();
    std::vector<QSizeF> copyPages;
    // The copy is inspected from inside the inner conversion, while it is certain to exist. The
    // sizes are captured by reference and compared after the wait.
    inspector->onConvert = [&](AbstractConverter::Task const& task) {
        copyPages = PageSizes(task.source);  // the empty password
        return true;
    };
    auto wrapper = Wrap(inspector);
    ASSERT_TRUE(wrapper->ConvertFile(Task("s3cret")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !inspector->tasks.empty(); }, 10000));
    EXPECT_EQ(copyPages, (std::vector<QSizeF>{{612, 792}, {612, 792}}));
    EXPECT_TRUE(PageSizes(path("Locked.pdf")).empty()) << "the original stays protected";
    // Destroying the wrapper comes before the check, so the copy must be gone by the end of its
    // lifetime at the latest.
    wrapper.reset();
    EXPECT_TRUE(QDir(path("tmp")).isEmpty());
}

TEST_F(DecryptingOnDisk, WrongPasswordFailsAsUnreadableAndLeavesNothing) {
    auto inner = std::make_shared<FakeConverter>();
    auto wrapper = Wrap(inner);
    QSignalSpy failed(wrapper.get(), &AbstractConverter::Failed);
    // True means only that the task was accepted; the wrong password is reported later through
    // Failed, with the protected file's own path.
    EXPECT_TRUE(wrapper->ConvertFile(Task("wrong")));
    ASSERT_TRUE(failed.wait(10000));
    EXPECT_EQ(failed.at(0).at(0).toString(), path("Locked.pdf"));
    EXPECT_EQ(failed.at(0).at(1).value<AbstractConverter::ErrorType>(),
              AbstractConverter::ReadError);
    // The inner converter must not be given a task when decryption fails.
    EXPECT_TRUE(inner->tasks.empty());
    EXPECT_TRUE(QDir(path("tmp")).isEmpty());
    EXPECT_TRUE(QDir(path("out")).isEmpty());
}
