/*
 * Checks how the introductory document gets from a resources folder into the user's Documents
 * folder, and what is logged when it does not. Each test fills a temporary resources folder,
 * builds a worker over it, asks for the copy and then compares names, file contents and captured
 * error lines. The destination comes from QStandardPaths and is deleted before and after each
 * test, so the process must run with a temporary home. The file name goes through translation,
 * which one test uses to switch the language under a living worker.
 */
#include <glog/logging.h>
#include <gtest/gtest.h>
#include <kestrix/ResourceHelper.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTranslator>

#include "GettingStartedWorker.h"

namespace {

using Kestrix::ioPath;
using Kestrix::PDF::ResourceHelper;
namespace Default = Kestrix::PDF::Default;
namespace Stub = Kestrix::PDF::Stub;

// Collects the error lines written while it lives.
class ErrorLines : public google::LogSink {
public:
    // The log library keeps only the pointer, so the destructor has to take the sink out again
    // before the object is gone.
    ErrorLines() { google::AddLogSink(this); }
    ~ErrorLines() override { google::RemoveLogSink(this); }
    void send(google::LogSeverity severity, const char*, const char*, int, const struct ::tm*,
              const char* message, size_t length) override {
        // Only lines of exactly the error severity are kept; warnings and information do not
        // count. The text is built from pointer and length, as the library passes it.
        if (severity == google::GLOG_ERROR) lines.emplace_back(message, length);
    }
    std::vector<std::string> lines;
};

// Renames the document, as a translation of the interface may.
class RenamingTranslator : public QTranslator {
public:
    QString translate(const char* context, const char* source, const char*, int) const override {
        if (QByteArray(context) == "ApplicationController" &&
            QByteArray(source) == "Getting Started.pdf")
            return QStringLiteral("Erste Schritte.pdf");
        // A null string tells Qt that this translator has no entry, so the lookup falls back to
        // the source text.
        return {};
    }
    // A translator with no file loaded reports itself empty by default, and Qt then announces no
    // language change when it is installed.
    bool isEmpty() const override { return false; }
};

QString Text(const ioPath& path) {
    return QString::fromUtf8(path.c_str());
}

// A failed ASSERT leaves only this helper, not the calling test, which goes on with the failure
// recorded.
void WriteFile(const QString& path, const QByteArray& content) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(content);
}

// A missing file and an empty one both read as an empty array, so an empty expected copy in the
// table below stands for no copy.
QByteArray ReadFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A worker over a resources folder of its own; the copy goes to the test home's Documents.
class GettingStartedWorkerTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) +
                   "/Kestrix Folvex/GettingStarted3/";
        // The folder itself goes too, so a test that wants the copy to succeed has to create it
        // again.
        QDir(m_folder).removeRecursively();
    }
    void TearDown() override { QDir(m_folder).removeRecursively(); }

    // Each call makes a new worker over m_resources, so the files can be put there before or
    // after.
    Default::GettingStartedWorker Worker() {
        return Default::GettingStartedWorker(
            std::make_shared<ResourceHelper>(nullptr, ioPath(m_resources.path().toStdString())));
    }

    QTemporaryDir m_resources;
    QString m_folder;
};

TEST_F(GettingStartedWorkerTest, NamesTheCopyInsideItsOwnDocumentsFolder) {
    // Neither the shipped file nor the destination folder exists here, so the names and the
    // availability must not depend on them.
    const auto worker = Worker();
    EXPECT_TRUE(worker.IsGettingStartedAvailable());
    EXPECT_EQ(Text(worker.GetFolderPath()), m_folder);
    EXPECT_EQ(Text(worker.GetPathToFile()), m_folder + "Getting Started.pdf");
}

TEST_F(GettingStartedWorkerTest, CopiesOnlyWhenItCanAndNeverReplacesACopy) {
    struct Case {
        const char* name;
        bool shipped;
        bool folder;
        const char* existing;  // a copy already there, or nullptr
        QByteArray expectedCopy;
        const char* expectedError;  // nullptr: no error line
    };
    // The rows part the reasons for not copying: no source file, no destination folder, and a copy
    // already present. In the last row the user's text has to survive, and the refused copy is
    // still logged as an error.
    const std::vector<Case> cases = {
        {"copied", true, true, nullptr, "shipped", nullptr},
        {"nothing shipped",
         false,
         true,
         nullptr,
         {},
         "Original Getting Started document doesn't exists"},
        {"no folder", true, false, nullptr, {}, "Cannot copy: "},
        {"copy kept", true, true, "the user's own", "the user's own", "Cannot copy: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // SetUp runs once for the whole table, so each row clears what the row before left. The
        // read-only source has to be removed as well, because WriteFile could not open it for
        // writing again.
        QDir(m_folder).removeRecursively();
        QFile::remove(m_resources.filePath("Getting Started.pdf"));
        if (c.shipped) {
            // Installed read-only, as a package may install it.
            WriteFile(m_resources.filePath("Getting Started.pdf"), "shipped");
            QFile::setPermissions(m_resources.filePath("Getting Started.pdf"),
                                  QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
        }
        if (c.folder) QDir().mkpath(m_folder);
        if (c.existing) WriteFile(m_folder + "Getting Started.pdf", c.existing);

        auto worker = Worker();
        // Created after the worker, so only lines logged by the copy itself are collected.
        ErrorLines errors;
        worker.CopyGettingStartedToDocuments();

        EXPECT_EQ(worker.DoesFileExistsInDocuments(), !c.expectedCopy.isEmpty());
        EXPECT_EQ(ReadFile(m_folder + "Getting Started.pdf"), c.expectedCopy);
        // Checked only where this run made the copy. The source has no write permission for its
        // owner, so a copy that merely took over the source's permissions would fail.
        if (!c.expectedCopy.isEmpty() && !c.existing) {
            EXPECT_TRUE(QFile::permissions(m_folder + "Getting Started.pdf") & QFile::WriteOwner)
                << "the user's copy takes saved changes";
        }
        if (!c.expectedError) {
            // The message after the check is evaluated only on failure, when there is at least one
            // line for front() to return.
            EXPECT_TRUE(errors.lines.empty()) << errors.lines.front();
            continue;
        }
        ASSERT_EQ(errors.lines.size(), 1u);
        EXPECT_NE(errors.lines.front().find(c.expectedError), std::string::npos)
            << errors.lines.front();
    }
}

TEST_F(GettingStartedWorkerTest, AFailedCopyNamesBothFilesAndTheReason) {
    // The destination folder is not created here, which is what makes the copy fail.
    WriteFile(m_resources.filePath("Getting Started.pdf"), "shipped");
    auto worker = Worker();
    ErrorLines errors;
    worker.CopyGettingStartedToDocuments();
    ASSERT_EQ(errors.lines.size(), 1u);
    // The line starts with the full signature of the method, so renaming it, moving it to another
    // namespace or changing its declaration changes this text.
    const QString expectedStart =
        "virtual void "
        "Kestrix::PDF::Default::GettingStartedWorker::CopyGettingStartedToDocuments(): "
        "Cannot copy: " +
        m_resources.filePath("Getting Started.pdf") + " to " + m_folder +
        "Getting Started.pdf error string: ";
    const QString line = QString::fromStdString(errors.lines.front());
    EXPECT_TRUE(line.startsWith(expectedStart)) << errors.lines.front();
    // Only the presence of a reason is checked, since its wording comes from the system.
    EXPECT_GT(line.size(), expectedStart.size()) << "the file system's reason follows";
}

TEST_F(GettingStartedWorkerTest, TheInterfaceLanguageNamesBothTheShippedFileAndTheCopy) {
    WriteFile(m_resources.filePath("Getting Started.pdf"), "english");
    WriteFile(m_resources.filePath("Erste Schritte.pdf"), "deutsch");
    QDir().mkpath(m_folder);
    auto worker = Worker();
    worker.CopyGettingStartedToDocuments();  // an English copy, made before the switch

    // The worker was made before the translator was installed, so it passes only if it looks the
    // name up at each call instead of keeping the first one.
    RenamingTranslator german;
    QCoreApplication::installTranslator(&german);
    EXPECT_EQ(Text(worker.GetPathToFile()), m_folder + "Erste Schritte.pdf");
    EXPECT_FALSE(worker.DoesFileExistsInDocuments()) << "the English copy is not the German one";
    worker.CopyGettingStartedToDocuments();
    // Translators belong to the whole application; left installed, this one would rename the
    // document for whatever runs next.
    QCoreApplication::removeTranslator(&german);

    EXPECT_EQ(ReadFile(m_folder + "Erste Schritte.pdf"), "deutsch");
    EXPECT_EQ(ReadFile(m_folder + "Getting Started.pdf"), "english");
}

TEST_F(GettingStartedWorkerTest, TheSwitchedOffWorkerOffersAndCopiesNothing) {
    WriteFile(m_resources.filePath("Getting Started.pdf"), "shipped");
    QDir().mkpath(m_folder);
    // The source file and the destination folder both exist, so the empty answers come from this
    // worker and not from a failed copy.
    Stub::GettingStartedWorker worker(
        std::make_shared<ResourceHelper>(nullptr, ioPath(m_resources.path().toStdString())));
    worker.CopyGettingStartedToDocuments();
    EXPECT_FALSE(worker.IsGettingStartedAvailable());
    EXPECT_TRUE(worker.GetFolderPath().empty());
    EXPECT_TRUE(worker.GetPathToFile().empty());
    EXPECT_FALSE(worker.DoesFileExistsInDocuments());
    EXPECT_TRUE(QDir(m_folder).isEmpty());
}

}  // namespace
