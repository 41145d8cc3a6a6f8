/*
 * Checks how TempFileWrapper sends a wrapped converter's output to a temporary folder and then
 * moves it to where the caller wanted it. The wrapped converter is a fake that only records tasks,
 * so a test plays its part: it takes the forwarded destination, writes a file there and emits the
 * fake's signal. What the wrapper emits in turn, and what is left on disk, is then compared. The
 * tests cover naming, failed moves, passing on of signals, and cleanup after failure, refusal,
 * cancelling and destruction.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include "FakeConverter.h"
#include "TestFileSystem.h"
#include "converterchain/TempFileWrapper.h"
#include "nameforge/UniqueFileNameGenerator.h"

using namespace Kestrix::PDF;
using Converter::AbstractConverter;
using Converter::TempFileWrapper;
using Converter::Testing::FakeConverter;

namespace {

// A file that cannot be opened reads as empty, so comparing with a non-empty text also proves that
// the file exists.
QByteArray Read(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class TempFileWrapperTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The root must exist before the wrapper is built, because the wrapper makes its own
        // folder inside it on construction.
        ASSERT_TRUE(QDir().mkpath(tempRoot()));
        ASSERT_TRUE(QDir().mkpath(out()));
        wrapper = std::make_shared<TempFileWrapper>(
            std::make_shared<UniqueFileNameGenerator>(), fake,
            std::make_shared<Testing::TestFileSystem>(Kestrix::ioPath(tempRoot().toStdString())));
    }

    QString tempRoot() const { return dir.filePath("tmp"); }
    QString out() const { return dir.filePath("out"); }
    QStringList tempFolders() const {
        return QDir(tempRoot()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries);
    }

    AbstractConverter::Task task(const QString& destination) const {
        return {"docx", "/src/a.pdf", destination, {{"password", std::string("pw")}}};
    }

    // Members are destroyed in reverse order, so the wrapper goes first and can still clean up
    // inside this folder.
    QTemporaryDir dir;
    std::shared_ptr<FakeConverter> fake = std::make_shared<FakeConverter>();
    std::shared_ptr<TempFileWrapper> wrapper;
};

}  // namespace

TEST_F(TempFileWrapperTest, WrappedConverterWritesIntoAPrivateFolder) {
    // No task has been given yet, so the folder must come from the constructor.
    ASSERT_EQ(tempFolders().size(), 1);
    EXPECT_TRUE(tempFolders().front().startsWith("PDFConverter"));

    EXPECT_TRUE(wrapper->ConvertFile(task(out() + "/a.pdf.docx")));
    ASSERT_EQ(fake->tasks.size(), 1u);
    const AbstractConverter::Task& forwarded = fake->tasks.front();
    EXPECT_EQ(forwarded.source, "/src/a.pdf");
    EXPECT_EQ(forwarded.format, "docx");
    // any_cast needs the exact stored type. The task holds a std::string; a plain literal would be
    // a const char* and this would throw.
    EXPECT_EQ(std::any_cast<std::string>(forwarded.options.at("password")), "pw");
    // The wrapped converter must not see the caller's destination, only a path in the private
    // folder with the same extension.
    EXPECT_TRUE(forwarded.destination.startsWith(tempRoot() + "/" + tempFolders().front() + "/"));
    EXPECT_TRUE(forwarded.destination.endsWith(".docx"));
}

TEST_F(TempFileWrapperTest, FinishedResultMovesNextToTheDestination) {
    struct Case {
        const char* name;
        QStringList existing;  // files already in out/
        QString resultSuffix;  // appended to the temporary path by the wrapped converter
        QString expected;      // file name in out/
    };
    // A number goes before the last extension. In "taken twice" the highest number in use is 4, in
    // a name that differs only by case, so the next is 5 although 2 and 3 are free. When the
    // converter adds a suffix to the temporary path, the same suffix is added to the wanted name,
    // and numbering then works on the longer name.
    const std::vector<Case> cases = {
        {"free", {}, "", "a.pdf.docx"},
        {"taken", {"a.pdf.docx"}, "", "a.pdf(1).docx"},
        {"taken twice", {"a.pdf.docx", "a.pdf(1).docx", "A.PDF(4).DOCX"}, "", "a.pdf(5).docx"},
        {"other type delivered", {}, ".doc", "a.pdf.docx.doc"},
        {"other type delivered, taken", {"a.pdf.docx.doc"}, ".doc", "a.pdf.docx(1).doc"},
    };
    for (const Case& c : cases) {
        // The folder is emptied for each row, since files left from an earlier row would change
        // the numbering.
        QDir(out()).removeRecursively();
        QDir().mkpath(out());
        for (const QString& name : c.existing)
            FakeConverter::WriteResult(out() + "/" + name, "old");
        fake->tasks.clear();

        // A new spy per row, so its count starts from 0.
        QSignalSpy finished(wrapper.get(),
                            qOverload<QString const&, QString>(&AbstractConverter::Finished));
        ASSERT_TRUE(wrapper->ConvertFile(task(out() + "/a.pdf.docx")));
        const QString result = fake->tasks.back().destination + c.resultSuffix;
        FakeConverter::WriteResult(result, "new");
        // The fake does not emit on its own; the result file has to be in place before this
        // signal, as the wrapper moves it in response.
        emit fake->Finished("/src/a.pdf", result);

        ASSERT_EQ(finished.count(), 1) << c.name;
        EXPECT_EQ(finished.at(0).at(0).toString(), "/src/a.pdf");
        EXPECT_EQ(finished.at(0).at(1).toString(), out() + "/" + c.expected) << c.name;
        EXPECT_EQ(Read(out() + "/" + c.expected), "new") << c.name;
        for (const QString& name : c.existing) EXPECT_EQ(Read(out() + "/" + name), "old") << c.name;
        // The result must be moved, not copied.
        EXPECT_FALSE(QFile::exists(result)) << c.name;
    }
}

TEST_F(TempFileWrapperTest, ListResultsTakeConsecutiveNumbers) {
    QSignalSpy finished(wrapper.get(),
                        qOverload<QString const&, QStringList>(&AbstractConverter::Finished));
    ASSERT_TRUE(wrapper->ConvertFile(task(out() + "/a.png")));
    const QString first = fake->tasks.back().destination;
    // The extra text in the second temporary name must not show up in the output: list results are
    // named after the destination and told apart by number.
    const QString second = first + "2.png";
    FakeConverter::WriteResult(first);
    FakeConverter::WriteResult(second);
    emit fake->Finished("/src/a.pdf", QStringList{first, second, tempRoot() + "/missing.png"});

    ASSERT_EQ(finished.count(), 1);
    // The third file was never written. It still keeps its place as an empty string, so results
    // line up with the list that was sent.
    EXPECT_EQ(finished.at(0).at(1).toStringList(),
              (QStringList{out() + "/a.png", out() + "/a(1).png", QString()}));
}

TEST_F(TempFileWrapperTest, UnmovableResultFinishesEmpty) {
    QSignalSpy finished(wrapper.get(),
                        qOverload<QString const&, QString>(&AbstractConverter::Finished));
    // The destination's folder does not exist, so the move must fail. The caller still gets one
    // Finished, with an empty path, and is not left waiting.
    ASSERT_TRUE(wrapper->ConvertFile(task(dir.filePath("no-such-folder/a.docx"))));
    const QString result = fake->tasks.back().destination;
    FakeConverter::WriteResult(result);
    emit fake->Finished("/src/a.pdf", result);
    ASSERT_EQ(finished.count(), 1);
    EXPECT_TRUE(finished.at(0).at(1).toString().isEmpty());
}

TEST_F(TempFileWrapperTest, SignalsPassThroughAndUnknownResultsAreSwallowed) {
    QSignalSpy finished(wrapper.get(),
                        qOverload<QString const&, QString>(&AbstractConverter::Finished));
    QSignalSpy listFinished(wrapper.get(),
                            qOverload<QString const&, QStringList>(&AbstractConverter::Finished));
    QSignalSpy progress(wrapper.get(), &AbstractConverter::DownloadProgress);
    QSignalSpy failed(wrapper.get(), &AbstractConverter::Failed);

    // No task was given for this source, so the wrapper has no destination for the result and must
    // not pass on a temporary path.
    emit fake->Finished("/src/unknown.pdf", QString("/x.docx"));
    emit fake->Finished("/src/unknown.pdf", QStringList{"/x.png"});
    emit fake->DownloadProgress("/src/a.pdf", 5, 10);
    // Progress and failure go through even though no task is pending for this source; only results
    // need a known one.
    emit fake->Failed("/src/a.pdf", AbstractConverter::InvalidOrEncrypted);

    EXPECT_EQ(finished.count(), 0);
    EXPECT_EQ(listFinished.count(), 0);
    ASSERT_EQ(progress.count(), 1);
    EXPECT_EQ(progress.at(0).at(2).toLongLong(), 10);
    ASSERT_EQ(failed.count(), 1);
    EXPECT_EQ(failed.at(0).at(1).value<AbstractConverter::ErrorType>(),
              AbstractConverter::InvalidOrEncrypted);
    EXPECT_EQ(wrapper->GetSupportedFormats(), fake->GetSupportedFormats());
    EXPECT_FALSE(wrapper->DoesServiceAvailable());
}

TEST_F(TempFileWrapperTest, AbandonedResultsAreDeleted) {
    const QString folder = tempRoot() + "/" + tempFolders().front();
    // Starts a task and leaves a half-written file at its temporary path. The tasks share one
    // destination, so the source is what tells them apart.
    auto partialResultOf = [&](const QString& source) {
        AbstractConverter::Task t = task(out() + "/a.docx");
        t.source = source;
        EXPECT_TRUE(wrapper->ConvertFile(t));
        FakeConverter::WriteResult(fake->tasks.back().destination, "partial");
        return fake->tasks.back().destination;
    };

    const QString failedPart = partialResultOf("/src/failed.pdf");
    emit fake->Failed("/src/failed.pdf", AbstractConverter::NetworkError);
    EXPECT_FALSE(QFile::exists(failedPart));

    // The converter writes a file and then refuses the task. No signal follows a refusal, so the
    // wrapper has to delete the file within ConvertFile.
    fake->onConvert = [](AbstractConverter::Task const& t) {
        FakeConverter::WriteResult(t.destination, "partial");
        return false;
    };
    AbstractConverter::Task refused = task(out() + "/a.docx");
    refused.source = "/src/refused.pdf";
    EXPECT_FALSE(wrapper->ConvertFile(refused));
    // The fake records a task before it runs onConvert, so the refused one is the last entry.
    EXPECT_FALSE(QFile::exists(fake->tasks.back().destination));
    // Without this reset the tasks below would be refused as well.
    fake->onConvert = nullptr;

    const QString one = partialResultOf("/src/one.pdf");
    const QString two = partialResultOf("/src/two.pdf");
    // One cancel call covers both pending tasks: the fake is told once and both partial files go.
    EXPECT_TRUE(wrapper->CancelConvertation());
    EXPECT_EQ(fake->cancelCalls, 1);
    EXPECT_FALSE(QFile::exists(one));
    EXPECT_FALSE(QFile::exists(two));

    // A new task for a source after its cancellation delivers under its own destination.
    QSignalSpy finished(wrapper.get(),
                        qOverload<QString const&, QString>(&AbstractConverter::Finished));
    const QString again = partialResultOf("/src/one.pdf");
    emit fake->Finished("/src/one.pdf", again);
    ASSERT_EQ(finished.count(), 1);
    // There is no number in the name because none of the earlier tasks delivered a file to out/.
    EXPECT_EQ(finished.at(0).at(1).toString(), out() + "/a.docx");

    // This file belongs to no task, so it can only go when the wrapper deletes its whole folder on
    // destruction.
    FakeConverter::WriteResult(folder + "/leftover");
    wrapper.reset();
    EXPECT_FALSE(QDir(folder).exists());
}

TEST_F(TempFileWrapperTest, WithoutATemporaryFolderTasksAreRefused) {
    TempFileWrapper homeless(std::make_shared<UniqueFileNameGenerator>(), fake,
                             std::make_shared<Testing::TestFileSystem>(Kestrix::ioPath()));
    // With an empty temporary path there is nowhere to put results, so the task must be refused
    // before it reaches the wrapped converter, as the empty task list shows.
    EXPECT_FALSE(homeless.ConvertFile(task(out() + "/a.docx")));
    EXPECT_TRUE(fake->tasks.empty());
}
