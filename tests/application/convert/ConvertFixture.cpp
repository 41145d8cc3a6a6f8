/*
 * Sets up a ConverterController in a temporary folder and turns what it does into text that tests
 * can compare. Signals become lines in the log, password questions are answered from a prepared
 * list, and tracker events are condensed to short strings. The Make methods put input files into
 * the folder, and results go to its "out" subfolder. Check waits for its answer, Convert gives the
 * job a single pass of events, and ConvertUntil waits for a condition.
 */
#include "ConvertFixture.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QTest>

#include "PdfFixture.h"
#include "Tools.h"

namespace Folvex::Test {

using namespace Kestrix::PDF::Convertation;

namespace {

// The log uses bare file names, because the temporary folder has a different path in each run.
QString Name(const QUrl& url) {
    return url.fileName();
}

QString Names(const QList<QUrl>& urls) {
    QStringList names;
    for (const QUrl& url : urls) names << Name(url);
    return names.join(',');
}

}  // namespace

ConvertFixture::ConvertFixture(ConverterServices services) {
    Create(std::move(services));
}

// Only the cloud converter is supplied by the test; the rest comes from the standard services,
// built on the same hub that Create gives to the controller.
ConvertFixture::ConvertFixture(std::shared_ptr<Kestrix::PDF::Converter::AbstractConverter> cloud) {
    Create(MakeStandardServices(hub, std::move(cloud)));
}

// Both constructors end here. The password callback has to be in place before the services are
// moved into the controller, and Record needs the finished controller to connect to.
void ConvertFixture::Create(ConverterServices services) {
    EXPECT_TRUE(m_dir.isValid());
    QDir(m_dir.path()).mkdir("out");
    statistics = std::make_shared<ConvertationStatisticsController>(tracker);
    services.askPassword = [this](const QString& fileName) -> std::optional<std::string> {
        passwordQuestions << fileName;
        // An empty list means the user declines, so a test without prepared answers never blocks
        // on a question.
        if (passwordAnswers.empty()) return std::nullopt;
        const auto answer = passwordAnswers.front();
        // Each answer is used once; a second question for the same file gets the next one.
        passwordAnswers.erase(passwordAnswers.begin());
        return answer;
    };
    controller = std::make_unique<ConverterController>(hub, statistics, std::move(services));
    Record();
}

// Writes one line per signal in order of arrival, so a test can compare a whole run with a list of
// strings. The lambdas copy note, which holds this, so the fixture must stay at its address while
// the controller can emit.
void ConvertFixture::Record() {
    ConverterController* c = controller.get();
    auto note = [this](const QString& line) { log << line; };
    QObject::connect(c, &ConverterController::convertServiceUnavailable,
                     [note] { note("convertServiceUnavailable"); });
    QObject::connect(c, &ConverterController::convertationStarted,
                     [note](const QUrl& f) { note("convertationStarted " + Name(f)); });
    // arg() prints a double in its shortest form, so 100.0 ends the line as "100", the text that
    // tests filter for.
    QObject::connect(c, &ConverterController::fileUploadProgress, [note](const QUrl& f, double p) {
        note(QString("fileUploadProgress %1 %2").arg(Name(f)).arg(p));
    });
    QObject::connect(c, &ConverterController::fileConvertationProgress,
                     [note](const QUrl& f, double p) {
                         note(QString("fileConvertationProgress %1 %2").arg(Name(f)).arg(p));
                     });
    QObject::connect(c, &ConverterController::fileDownloadProgress,
                     [note](const QUrl& f, double p) {
                         note(QString("fileDownloadProgress %1 %2").arg(Name(f)).arg(p));
                     });
    QObject::connect(c, &ConverterController::convertationFinished,
                     [note](const QUrl& f, const QUrl& r) {
                         note("convertationFinished " + Name(f) + " -> " + Name(r));
                     });
    QObject::connect(c, &ConverterController::imageConvertationFinished,
                     [note](const QUrl& f, const QList<QUrl>& r) {
                         note("imageConvertationFinished " + Name(f) + " -> " + Names(r));
                     });
    QObject::connect(c, &ConverterController::mergeFinished,
                     [note](const QUrl& r) { note("mergeFinished " + Name(r)); });
    QObject::connect(c, &ConverterController::invalidExtention,
                     [note] { note("invalidExtention"); });
    QObject::connect(c, &ConverterController::unsupportedFormat,
                     [note] { note("unsupportedFormat"); });
    QObject::connect(c, &ConverterController::failed,
                     [note](const QUrl& f) { note("failed " + Name(f)); });
    QObject::connect(c, &ConverterController::fileInvalidOrEncrypted,
                     [note](const QUrl& f) { note("fileInvalidOrEncrypted " + Name(f)); });
    QObject::connect(c, &ConverterController::failedToMergeFiles,
                     [note](const QList<QUrl>& f) { note("failedToMergeFiles " + Names(f)); });
}

// Sorted by name, so that the result does not depend on the order in which files were written.
QStringList ConvertFixture::outFiles() const {
    return QDir(path("out")).entryList(QDir::Files, QDir::Name);
}

// Three pages carry the texts "Page 1" to "Page 3", which tells them apart in a result.
void ConvertFixture::MakePdf(const QString& name, int pages) const {
    std::vector<FixturePage> fixturePages(static_cast<size_t>(pages));
    for (size_t i = 0; i < fixturePages.size(); ++i)
        fixturePages[i].text = "Page " + std::to_string(i + 1);
    // A failed ASSERT leaves only this function; the calling test goes on without the file.
    ASSERT_TRUE(WriteFile(path(name).toStdString(), BuildPdf(fixturePages)));
}

// Writes an open PDF first and lets qpdf encrypt it, so a second file named "plain-" plus the name
// stays in the folder. The owner password differs from the user password, so knowing the latter
// opens the file without granting owner rights.
void ConvertFixture::MakeProtectedPdf(const QString& name, int pages,
                                      const std::string& userPassword) const {
    MakePdf("plain-" + name, pages);
    const ToolResult result =
        RunTool("qpdf", {"--encrypt", userPassword, "owner-secret", "256", "--",
                         path("plain-" + name).toStdString(), path(name).toStdString()});
    ASSERT_EQ(result.exitCode, 0);
}

void ConvertFixture::MakeNoCopyPdf(const QString& name) const {
    MakePdf("plain-" + name, 1);
    // The empty user password lets the file open without a question; only extraction is forbidden.
    const ToolResult result =
        RunTool("qpdf", {"--encrypt", "", "owner-secret", "256", "--extract=n", "--",
                         path("plain-" + name).toStdString(), path(name).toStdString()});
    ASSERT_EQ(result.exitCode, 0);
}

void ConvertFixture::MakePicture(const QString& name) const {
    QImage image(QSize(40, 30), QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    ASSERT_TRUE(image.save(path(name)));
}

void ConvertFixture::MakeFile(const QString& name, const QByteArray& bytes) const {
    QFile file(path(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Gives -1 when qpdf exits with an error, for instance on a wrong password, so a comparison with
// an expected count fails. stoi stops at the line break after the number.
int ConvertFixture::PageCount(const QString& file, const std::string& password) const {
    const ToolResult info =
        RunTool("qpdf", {"--password=" + password, "--show-npages", file.toStdString()});
    return info.exitCode == 0 ? std::stoi(info.output) : -1;
}

// Turns the asynchronous check into a call that returns its result, or -1 with a test failure
// after 20 seconds.
int ConvertFixture::Check(const QUrl& file) {
    int answer = -1;
    const QMetaObject::Connection taken =
        QObject::connect(controller.get(), &ConverterController::fileChecked,
                         [&answer, file](const QUrl& checked, int result) {
                             // Other checks may answer in the meantime, so only the requested file
                             // counts.
                             if (checked == file) answer = result;
                         });
    controller->checkFile(file);
    EXPECT_TRUE(QTest::qWaitFor([&answer] { return answer != -1; }, 20000))
        << "no answer for " << file.toString().toStdString();
    // The lambda refers to the local answer, so it must not stay connected once this function
    // returns.
    QObject::disconnect(taken);
    return answer;
}

// Handles only the events that are ready now. That is enough for converters that answer at once; a
// job that needs longer is still running on return, which suits tests that act in the middle of
// it.
void ConvertFixture::Convert(const QStringList& names, const QString& format, bool merge) {
    QList<QUrl> files;
    for (const QString& name : names) files << url(name);
    controller->convertFiles(files, format, outFolder(), merge);
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

void ConvertFixture::ConvertUntil(const QStringList& names, const QString& format, bool merge,
                                  const std::function<bool()>& until) {
    Convert(names, format, merge);
    // An empty function counts as false, so without a condition of its own the wait lasts until
    // the controller is idle.
    const bool reached = QTest::qWaitFor(
        until ? until : [this] { return !controller->convertationInProgress(); }, 20000);
    EXPECT_TRUE(reached) << "the job did not get there";
}

// Keeps only the CONVERTED events, in order, and reduces each to the three fields tests compare,
// such as "SUCCESS=NO CANCELED=YES UNCONVERTED=0" for a cancelled job.
std::vector<std::string> ConvertFixture::ConvertedEvents() const {
    std::vector<std::string> converted;
    for (const auto& event : tracker->events) {
        if (event.name != "CONVERTED") continue;
        const auto& p = event.parameters;
        converted.push_back("SUCCESS=" + p.at("SUCCESS") + " CANCELED=" + p.at("CANCELED") +
                            " UNCONVERTED=" + p.at("UNCONVERTED_FILES"));
    }
    return converted;
}

}  // namespace Folvex::Test
