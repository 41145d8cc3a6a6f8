/*
 * Tests of a decorator that gives the converter it wraps an unprotected copy of a source when the
 * task carries the export option. The fixture joins it to a fake converter and a fake PDF
 * provider, but uses a real temporary folder, so copies are checked both on disk and in the
 * provider's table. A test starts a task, waits until the export has ended, then emits signals on
 * the fake and looks at what the decorator emits in turn. Copy names are counted and a failed
 * export uses one up too, so the order of tasks within a test decides which path each copy has.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "FakeConverter.h"
#include "FakePDFProvider.h"
#include "TestFileSystem.h"
#include "converterchain/UnencryptDocWrapper.h"

using namespace Kestrix::PDF;
using Converter::AbstractConverter;
using Converter::UnencryptDocWrapper;
using Converter::Testing::FakeConverter;
using Testing::FakePDFProvider;

namespace {

// "n1", "n2", ... so that the tests know where copies go.
class CountingNames : public IFileNameGenerator {
public:
    // The increment comes first, so the first name is "n1" and belongs to copy(1).
    std::string Generate() override { return "n" + std::to_string(++m_count); }

private:
    int m_count = 0;
};

class UnencryptDocWrapperTest : public ::testing::Test {
protected:
    // The wrapper already exists here and knows the path of the temporary folder, but the folder
    // itself is made only now, before a task starts.
    void SetUp() override {
        ASSERT_TRUE(QDir().mkpath(temp()));
        provider->AddFile(source().toStdString(), {{612, 792}}, "secret");
        provider->AddFile(dir.filePath("plain.pdf").toStdString(), {{612, 792}});
    }

    QString temp() const { return dir.filePath("tmp"); }
    QString source() const { return dir.filePath("Locked.PDF"); }
    // Each copy lies in a folder of its own, named by the generator, and keeps the base name with
    // the suffix in lower case: the first copy of Locked.PDF is tmp/n1/Locked.pdf.
    QString copy(int n) const { return temp() + QString("/n%1/Locked.pdf").arg(n); }
    // An empty password leaves the password option out altogether, while the export option is set
    // either way.
    AbstractConverter::Task protectedTask(const std::string& password = "secret") const {
        AbstractConverter::Task task{"png", source(), dir.filePath("out/x.png"), {}};
        task.options[AbstractConverter::kNeedExportOption] = true;
        if (!password.empty()) task.options[AbstractConverter::kPasswordOption] = password;
        return task;
    }

    // Starts the task and waits until its export has ended: the wrapped converter has the
    // task, or the decorator reported the failure.
    void StartAndSettle(const AbstractConverter::Task& task) {
        // Both counts are taken before the call and compared as "more than before", so the helper
        // can run several times in a test: with one task already forwarded, it waits for the
        // second.
        const size_t forwarded = fake->tasks.size();
        const int failedBefore = failures.count();
        ASSERT_TRUE(wrapper->ConvertFile(task));
        // The wait runs the event loop, which a blocking wait would not, so queued signals and
        // calls get delivered meanwhile.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return fake->tasks.size() > forwarded || failures.count() > failedBefore; },
            5000));
    }

    // Declaration order matters: the wrapper is built from the members above it and the spy from
    // the wrapper. Destruction runs the other way, so the folder goes last.
    QTemporaryDir dir;
    std::shared_ptr<FakePDFProvider> provider = std::make_shared<FakePDFProvider>();
    std::shared_ptr<FakeConverter> fake = std::make_shared<FakeConverter>();
    std::unique_ptr<UnencryptDocWrapper> wrapper = std::make_unique<UnencryptDocWrapper>(
        std::make_shared<CountingNames>(), fake, provider,
        std::make_shared<Testing::TestFileSystem>(Kestrix::ioPath(temp().toStdString())));
    QSignalSpy failures{wrapper.get(), &AbstractConverter::Failed};
};

// Permission bits of the path itself: lstat doesn't follow a symbolic link, and the mask drops the
// file type. The zeroed struct keeps a failed call from yielding random bits.
mode_t ModeOf(const QString& path) {
    struct stat info {};
    ::lstat(path.toUtf8().constData(), &info);
    return info.st_mode & 07777;
}

}  // namespace

TEST_F(UnencryptDocWrapperTest, WrappedConverterGetsAPrivateUnprotectedCopy) {
    StartAndSettle(protectedTask());
    ASSERT_EQ(fake->tasks.size(), 1u);
    const AbstractConverter::Task& forwarded = fake->tasks.front();
    EXPECT_EQ(forwarded.source, copy(1));
    EXPECT_EQ(forwarded.destination, dir.filePath("out/x.png"));
    EXPECT_EQ(forwarded.format, "png");
    EXPECT_TRUE(forwarded.options.count(AbstractConverter::kNeedExportOption));
    // at() throws for an unknown path, so this also requires that the provider has a file under
    // the copy's name.
    EXPECT_TRUE(provider->files.at(copy(1).toStdString()).password.empty());
    // The copy is readable without a password, so file and folder must be closed to everyone but
    // their owner.
    EXPECT_EQ(ModeOf(copy(1)), 0600u);
    EXPECT_EQ(ModeOf(QFileInfo(copy(1)).path()), 0700u);
    // Source and copy must both be closed again by the time the wrapped converter has its task.
    EXPECT_EQ(provider->OpenCount(), 0u);
}

TEST_F(UnencryptDocWrapperTest, SignalsAboutTheCopyNameTheCallersSource) {
    StartAndSettle(protectedTask());
    const QString copyPath = copy(1);
    const QString caller = source();

    // The signals differ in their parameters, so a row hides the emission in a closure. The spy
    // sits behind a pointer because a QObject can be neither copied nor moved, while rows move
    // when the vector grows.
    struct Row {
        const char* name;
        std::function<void()> emitOnFake;
        std::unique_ptr<QSignalSpy> spy;
    };
    auto spyOn = [&](auto signal) { return std::make_unique<QSignalSpy>(wrapper.get(), signal); };
    // All spies are attached before the first emission, so a signal set off too early by another
    // row's emission would make its own count differ from 1.
    std::vector<Row> rows;
    rows.push_back({"started", [&] { emit fake->ConvertationStarted(copyPath); },
                    spyOn(&AbstractConverter::ConvertationStarted)});
    rows.push_back({"progress", [&] { emit fake->ConvertationProgress(copyPath, 42.5); },
                    spyOn(&AbstractConverter::ConvertationProgress)});
    rows.push_back({"converted", [&] { emit fake->ConvertationFinished(copyPath); },
                    spyOn(&AbstractConverter::ConvertationFinished)});
    rows.push_back({"upload", [&] { emit fake->UploadProgress(copyPath, 1, 2); },
                    spyOn(&AbstractConverter::UploadProgress)});
    rows.push_back({"download", [&] { emit fake->DownloadProgress(copyPath, 3, 4); },
                    spyOn(&AbstractConverter::DownloadProgress)});
    for (Row& row : rows) {
        row.emitOnFake();
        ASSERT_EQ(row.spy->count(), 1) << row.name;
        EXPECT_EQ(row.spy->at(0).at(0).toString(), caller) << row.name;
        EXPECT_TRUE(QFile::exists(copyPath)) << row.name << " is no completion";
    }
    // The indexes follow the order of the push_back calls: row 1 is progress, row 4 is download.
    // Argument 0 is the source, so argument 2 is the second number sent, 4.
    EXPECT_DOUBLE_EQ(rows[1].spy->at(0).at(1).toDouble(), 42.5);
    EXPECT_EQ(rows[4].spy->at(0).at(2).toLongLong(), 4);

    // A path that is no copy of this decorator passes unchanged.
    QSignalSpy started(wrapper.get(), &AbstractConverter::ConvertationStarted);
    emit fake->ConvertationStarted("/elsewhere/a.pdf");
    ASSERT_EQ(started.count(), 1);
    EXPECT_EQ(started.at(0).at(0).toString(), "/elsewhere/a.pdf");
}

TEST_F(UnencryptDocWrapperTest, CompletionRemovesTheCopyAfterReporting) {
    using Finish = std::function<void(FakeConverter&, const QString&)>;
    // Each way to complete runs twice, once after the wrapped converter has accepted the task and
    // once from inside its call, when the decorator is still handing the task over.
    const std::vector<std::pair<const char*, Finish>> completions = {
        {"single", [](FakeConverter& f, const QString& s) { emit f.Finished(s, QString("/r")); }},
        {"list", [](FakeConverter& f, const QString& s) { emit f.Finished(s, QStringList{"/r"}); }},
        {"failed", [](FakeConverter& f,
                      const QString& s) { emit f.Failed(s, AbstractConverter::ReadError); }},
    };
    int n = 0;
    for (const auto& [name, finish] : completions) {
        for (bool insideTheCall : {false, true}) {
            // Six runs share one decorator, so n moves in step with its name generator, from n1 to
            // n6.
            const QString copyPath = copy(++n);
            QStringList sourcesSeen;
            bool copyExistedWhenReported = false;
            // Takes just the source, since Qt lets a slot ignore trailing arguments, and so fits
            // all three signals. It looks for the copy while the signal is being delivered, which
            // is what proves that removal comes after the report.
            auto record = [&](const QString& s) {
                sourcesSeen << s;
                copyExistedWhenReported = QFile::exists(copyPath);
            };
            auto c1 = QObject::connect(
                wrapper.get(), qOverload<QString const&, QString>(&AbstractConverter::Finished),
                record);
            auto c2 = QObject::connect(
                wrapper.get(), qOverload<QString const&, QStringList>(&AbstractConverter::Finished),
                record);
            auto c3 = QObject::connect(wrapper.get(), &AbstractConverter::Failed, record);
            // A structured binding can't be captured as it stands before C++20, hence the
            // init-capture. The closure refers to locals of this pass, and the next pass replaces
            // it before starting a task.
            fake->onConvert = [&, finish = finish](AbstractConverter::Task const& t) {
                if (insideTheCall) finish(*fake, t.source);
                return true;
            };

            StartAndSettle(protectedTask());
            if (!insideTheCall) finish(*fake, copyPath);

            // Comparing with a list of one shows both that the caller's source is named and that
            // the completion is reported just once.
            EXPECT_EQ(sourcesSeen, QStringList{source()}) << name << insideTheCall;
            EXPECT_TRUE(copyExistedWhenReported) << name << insideTheCall;
            EXPECT_FALSE(QFileInfo::exists(QFileInfo(copyPath).path())) << name << insideTheCall;
            // The lambda refers to locals of this pass while the wrapper lives on, so a connection
            // left in place would write to dead variables in the next run.
            QObject::disconnect(c1);
            QObject::disconnect(c2);
            QObject::disconnect(c3);
        }
    }
}

TEST_F(UnencryptDocWrapperTest, SourcesThatCannotBeExportedFailAsUnreadableAndLeaveNoCopy) {
    StartAndSettle(protectedTask("wrong"));
    StartAndSettle(protectedTask(""));  // opened with the empty password
    // The two failed exports above have used up n1 and n2, so the third task writes to copy(3).
    provider->unsavable.insert(copy(3).toStdString());
    StartAndSettle(protectedTask());
    // The fake still records the task it refuses. ConvertFile has to return true all the same, so
    // the refusal reaches the caller as a Failed signal.
    fake->answer = false;  // the wrapped converter refuses the copy
    StartAndSettle(protectedTask());
    ASSERT_EQ(failures.count(), 4);
    for (const QList<QVariant>& failure : failures) {
        EXPECT_EQ(failure.at(0).toString(), source());
        EXPECT_EQ(failure.at(1).value<AbstractConverter::ErrorType>(),
                  AbstractConverter::ReadError);
    }

    // With an empty temporary path the refusal is immediate, by return value. The failures spy
    // watches only the fixture's wrapper, not this one.
    UnencryptDocWrapper homeless(std::make_shared<CountingNames>(), fake, provider,
                                 std::make_shared<Testing::TestFileSystem>(Kestrix::ioPath()));
    EXPECT_FALSE(homeless.ConvertFile(protectedTask())) << "no place for a copy: refused";

    EXPECT_EQ(fake->tasks.size(), 1u) << "only the last reached the wrapped converter";
    EXPECT_TRUE(QDir(temp()).isEmpty());
    EXPECT_EQ(provider->OpenCount(), 0u);
}

TEST_F(UnencryptDocWrapperTest, TasksWithoutExportPassThrough) {
    AbstractConverter::Task plain{"png", dir.filePath("plain.pdf"), dir.filePath("out/p.png"), {}};
    fake->answer = false;
    // Without the export option the wrapped converter's own answer comes back directly, unlike an
    // exported task, where the same refusal becomes a signal.
    EXPECT_FALSE(wrapper->ConvertFile(plain));
    ASSERT_EQ(fake->tasks.size(), 1u);
    EXPECT_EQ(fake->tasks.front().source, plain.source);
    EXPECT_TRUE(QDir(temp()).isEmpty());
    EXPECT_EQ(wrapper->GetSupportedFormats(), fake->GetSupportedFormats());
    EXPECT_FALSE(wrapper->DoesServiceAvailable());
}

TEST_F(UnencryptDocWrapperTest, CancelAndDestructionDeleteCopies) {
    StartAndSettle(protectedTask());
    EXPECT_TRUE(QFile::exists(copy(1)));
    EXPECT_TRUE(wrapper->CancelConvertation());
    EXPECT_EQ(fake->cancelCalls, 1);
    EXPECT_TRUE(QDir(temp()).isEmpty());

    QSignalSpy finished(wrapper.get(),
                        qOverload<QString const&, QString>(&AbstractConverter::Finished));
    // Cancelling has also dropped the link from copy to source, so the path is passed on as it
    // came and not translated to Locked.PDF.
    emit fake->Finished(copy(1), QString("/late"));  // no longer a copy of a running task
    ASSERT_EQ(finished.count(), 1);
    EXPECT_EQ(finished.at(0).at(0).toString(), copy(1));

    StartAndSettle(protectedTask());
    EXPECT_TRUE(QFile::exists(copy(2)));
    // The task is still running here: destroying the decorator must delete the copy without
    // waiting for a completion.
    wrapper.reset();
    EXPECT_TRUE(QDir(temp()).isEmpty());
}
