/*
 * Starts the built program as a child process in a temporary home and judges it from outside, by
 * its exit code, its log on standard error and the files it leaves. Launch sets up the environment
 * and starts the process, WaitForLog reads the log up to a given text, and Finish waits for the
 * end and gathers the result. Runs within one test share the home, so a later run sees the
 * settings, session markers and documents of the earlier ones. Many checks compare the program's
 * log texts word for word, so rewording a message there has to be followed here.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <QUrl>
#include <memory>

namespace {

// The defaults describe a failed run, so a program that had to be killed for not ending is
// reported as crashed without further marking.
struct ProgramRun {
    int exitCode = -1;
    bool crashed = true;
    QString log;
    QStringList lines() const { return log.split('\n', Qt::SkipEmptyParts); }
    // Counts occurrences and not lines, so a text that appears twice on one line counts as two.
    int count(const QString& text) const { return log.count(text); }
};

// Runs the built program in a temporary home with the offscreen platform; it quits itself
// shortly after it has started.
class StartUpSmokeTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_home.isValid());
        m_pdf = m_home.filePath("first.pdf");
        m_secondPdf = m_home.filePath("second.pdf");
        writePdf(m_pdf);
        writePdf(m_secondPdf);
    }

    static void writePdf(const QString& path) {
        QPdfWriter writer(path);
        // The painter is destroyed before the writer it draws on, and that order completes the PDF
        // file before the function returns.
        QPainter painter(&writer);
        painter.drawRect(100, 100, 2000, 1000);
    }

    // A run of the program still going; its log so far is in `log`.
    struct Running {
        // A QProcess can be neither copied nor moved; held by pointer, it lets Running be returned
        // by value.
        std::unique_ptr<QProcess> process = std::make_unique<QProcess>();
        QString log;
        // Text read earlier is searched first, so waiting for something already logged returns at
        // once. The pieces are joined before each search, so a text split between two reads is
        // still found. The 30 seconds apply to each wait for more output, not to the whole call;
        // false means that this time ran out or the process ended without the text.
        bool WaitForLog(const QString& text) {
            while (!log.contains(text)) {
                if (!process->waitForReadyRead(30000)) return false;
                log += QString::fromUtf8(process->readAllStandardError());
            }
            return true;
        }
    };

    Running Launch(const QStringList& arguments, const QStringList& extraEnvironment = {},
                   const QString& folder = QString()) {
        Running running;
        // An empty folder leaves the program in the working directory of the test itself.
        running.process->setWorkingDirectory(folder);
        // Starts from the tester's own environment, so that PATH and the like remain, and then
        // points every folder the program writes to into the temporary home.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("HOME", m_home.path());
        env.insert("XDG_CONFIG_HOME", m_home.filePath("config"));
        env.insert("XDG_DATA_HOME", m_home.filePath("data"));
        env.insert("XDG_CACHE_HOME", m_home.filePath("cache"));
        env.insert("QT_QPA_PLATFORM", "offscreen");
        // Sends the log to standard error, where it can be read, instead of to files.
        env.insert("GLOG_logtostderr", "1");
        env.insert("GLOG_v", "30");
        env.insert("FOLVEX_QUIT_AFTER_START_MS", "50");
        // Applied last, so an entry replaces a default set above: "GLOG_v=51" takes the place of
        // 30. The value is everything after the first equals sign and may contain further ones.
        for (const QString& entry : extraEnvironment)
            env.insert(entry.section('=', 0, 0), entry.section('=', 1));
        running.process->setProcessEnvironment(env);
        running.process->setProcessChannelMode(QProcess::SeparateChannels);
        // waitForReadyRead reacts only to the current read channel, so without this line
        // WaitForLog would wait on standard output.
        running.process->setReadChannel(QProcess::StandardError);
        running.process->start(m_program, arguments);
        return running;
    }

    // Takes a run from Launch to its end. A program still running after 60 seconds is killed and
    // waited for, so that the process object is not destroyed while its child lives, and the
    // defaults of ProgramRun are returned with no log.
    static ProgramRun Finish(Running& running) {
        QProcess& process = *running.process;
        ProgramRun run;
        if (!process.waitForFinished(60000)) {
            process.kill();
            process.waitForFinished();
            return run;
        }
        run.crashed = process.exitStatus() != QProcess::NormalExit;
        run.exitCode = process.exitCode();
        // What WaitForLog has already read is no longer in the process's buffer, so it is put back
        // in front.
        run.log = running.log + QString::fromUtf8(process.readAllStandardError());
        return run;
    }

    ProgramRun Start(const QStringList& arguments, const QStringList& extraEnvironment = {},
                     const QString& folder = QString()) {
        Running running = Launch(arguments, extraEnvironment, folder);
        return Finish(running);
    }

    // Runs the program until the opening of the file it was given has ended, then ends it as a
    // logout does. A file still opening when the program quits is neither shown nor recorded.
    ProgramRun StartAndQuitOnceOpen(const QStringList& arguments,
                                    const QStringList& extraEnvironment = {},
                                    const QString& folder = QString()) {
        // The entry is appended after the caller's own, so it wins over both the 50 ms default and
        // a value the caller may have passed.
        Running running = Launch(
            arguments, QStringList(extraEnvironment) << "FOLVEX_QUIT_AFTER_START_MS=", folder);
        running.WaitForLog(kOpeningEnded);
        // Sends SIGTERM on Unix, which the program is expected to turn into a normal end with its
        // settings written.
        running.process->terminate();
        return Finish(running);
    }

    // Logged once an opening has ended and its document, if any, has its tab and page model.
    static constexpr const char* kOpeningEnded = "Usage event FILE_OPENED";

    // Names of the usage events recorded in the file, in order.
    static QStringList EventNames(const QString& events) {
        QFile file(events);
        QStringList names;
        if (file.open(QIODevice::ReadOnly))
            for (const QByteArray& line : file.readAll().split('\n'))
                if (!line.isEmpty())
                    names << QString::fromUtf8(line).section("\"event\":\"", 1).section('"', 0, 0);
        return names;
    }

    // Reads the settings file by its store name, so "Folvex" means config/Kestrix/Folvex.ini. A
    // key that is not there gives an invalid value, which turns into an empty string or byte
    // array. Read it after the program has ended, as much is written only at exit.
    QVariant Stored(const QString& store, const QString& key) {
        QSettings settings(m_home.filePath("config/Kestrix/" + store + ".ini"),
                           QSettings::IniFormat);
        return settings.value(key);
    }

    // Whether the stored recent list names the file; its texts are stored as UTF-16, big-endian.
    bool RecentListNames(const QString& fileName) {
        // Each character becomes two bytes, high byte first, so "f" is 00 66. The search is for a
        // part of the stored bytes, so a bare file name matches inside a longer path, while a
        // whole path checks the folder too.
        QByteArray utf16;
        for (const QChar character : fileName) {
            utf16.append(char(character.unicode() >> 8));
            utf16.append(char(character.unicode() & 0xff));
        }
        return Stored("Folvex", "recentFiles").toByteArray().contains(utf16);
    }

    QTemporaryDir m_home;
    QString m_pdf;
    QString m_secondPdf;
    // Not constant, because the test of the installed program replaces it before launching.
    QString m_program = FOLVEX_EXECUTABLE;
};

TEST_F(StartUpSmokeTest, OpensTheCommandLineFileAndQuitsCleanlyWritingItsSettings) {
    const ProgramRun run = StartAndQuitOnceOpen({m_pdf});
    ASSERT_FALSE(run.crashed) << run.log.toStdString();
    EXPECT_EQ(run.exitCode, 0) << run.log.toStdString();
    EXPECT_EQ(run.count("Attempt to open file from context menu"), 1);
    EXPECT_EQ(run.count("Document open by context menu"), 1);
    // Keeps the lines that start with a severity letter and an eight-digit date, which drops
    // messages that other code prints to standard error without that prefix.
    const QStringList lines = run.lines().filter(QRegularExpression("^[IWEF]\\d{8} "));
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_TRUE(lines.first().endsWith("Starting up...")) << lines.first().toStdString();
    EXPECT_TRUE(lines.last().endsWith("Terminating...")) << lines.last().toStdString();
    // The message logged for a caught exception starts with "A " right after the bracket that
    // closes the line's prefix, as the test of a failed start shows.
    EXPECT_EQ(run.count("] A "), 0) << "no exception";
    EXPECT_FALSE(run.log.contains("qrc:/components/main.qml: ")) << "the window's root loads";
    EXPECT_FALSE(run.log.contains("is not a type")) << "every QML type is registered";
    for (const char* published : {"guiController", "menuController", "toolbarHandler"})
        EXPECT_FALSE(run.log.contains(QString(published) + " is not defined")) << published;

    EXPECT_EQ(Stored("FolvexProduct", "locale").toString(), "en_US");
    // This store keeps its file names as encoded URLs in single bytes, so a plain search works;
    // the recent list is UTF-16 and needs RecentListNames.
    EXPECT_TRUE(Stored("Folvex", "LastOpenedPages").toByteArray().contains("first.pdf"))
        << "the opened document's page, written at exit";
    // Four zero bytes are the stored form of an empty list, a 32-bit count of zero with no
    // entries.
    EXPECT_NE(Stored("Folvex", "recentFiles").toByteArray(), QByteArray(4, '\0'))
        << "the opened document is on the recent list written at exit";
    EXPECT_EQ(Stored("Folvex", "lastDocumentsFolder").toString(),
              m_home.filePath("Documents/Kestrix Folvex"));
    EXPECT_TRUE(QDir(m_home.filePath("Documents/Kestrix Folvex/GettingStarted3")).exists());
}

// Started from the file's folder; the recent list and the next run start anywhere.
TEST_F(StartUpSmokeTest, AFileNamedFromItsFolderIsKeptByItsWholePath) {
    // The argument is relative and resolves only because the program starts in the home folder,
    // yet both stores below must hold the absolute path.
    const ProgramRun run = StartAndQuitOnceOpen({"first.pdf"}, {}, m_home.path());
    ASSERT_EQ(run.exitCode, 0) << run.log.toStdString();
    EXPECT_EQ(run.count("Document open by context menu"), 1) << run.log.toStdString();
    EXPECT_TRUE(RecentListNames(m_pdf));
    EXPECT_TRUE(Stored("Folvex", "LastOpenedPages")
                    .toByteArray()
                    .contains(QUrl::fromLocalFile(m_pdf).toEncoded()));
}

// Everything a first run writes in the user's folders, as far down as it names folders of its own.
TEST_F(StartUpSmokeTest, AFirstRunWritesOnlyItsSettingsDataCacheAndDocumentFolders) {
    const ProgramRun run = Start({m_pdf});
    ASSERT_EQ(run.exitCode, 0) << run.log.toStdString();
    QStringList written;
    QDirIterator entries(m_home.path(), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                         QDirIterator::Subdirectories);
    while (entries.hasNext()) {
        const QString path = QDir(m_home.path()).relativeFilePath(entries.next());
        // Four or more slashes lie below the program's own folders and are left out:
        // "cache/Kestrix/Folvex1/qmlcache" has three and is listed, while the files inside it are
        // not. The PDF files of the test and the copied introductory document are skipped by their
        // suffix.
        if (path.count('/') < 4 && !path.endsWith(".pdf")) written << path;
    }
    // The iterator gives no fixed order. The expected list is in the same order by character code,
    // capitals before small letters and "Folvex.ini" before "Folvex1.conf", so a new entry has to
    // be put in its sorted place.
    written.sort();
    EXPECT_EQ(written.join('\n').toStdString(),
              QStringList({"Documents",
                           "Documents/Kestrix Folvex",
                           "Documents/Kestrix Folvex/GettingStarted3",
                           "Pictures",
                           "Pictures/Kestrix Folvex",
                           "cache",
                           "cache/Kestrix",
                           "cache/Kestrix/Folvex",
                           "cache/Kestrix/Folvex/logs",
                           "cache/Kestrix/Folvex1",
                           "cache/Kestrix/Folvex1/qmlcache",
                           "config",
                           "config/Kestrix",
                           "config/Kestrix/Folvex.ini",
                           "config/Kestrix/Folvex1.conf",
                           "config/Kestrix/FolvexProduct.ini",
                           "data",
                           "data/Kestrix",
                           "data/Kestrix/Folvex",
                           "data/Kestrix/Folvex/sessions",
                           "data/Kestrix/Folvex1",
                           "data/Kestrix/Folvex1/usage-events.jsonl"})
                  .join('\n')
                  .toStdString());
}

TEST_F(StartUpSmokeTest, OnlyTheFirstLaunchCopiesTheGettingStartedDocumentAndListsIt) {
    const QString copy =
        m_home.filePath("Documents/Kestrix Folvex/GettingStarted3/Getting Started.pdf");
    // Started without a file, so the only document that can reach the recent list is the copied
    // one.
    const ProgramRun first = Start({});
    ASSERT_EQ(first.exitCode, 0) << first.log.toStdString();
    EXPECT_TRUE(QFile::exists(copy)) << first.log.toStdString();
    EXPECT_TRUE(RecentListNames("Getting Started.pdf"));
    EXPECT_FALSE(first.log.contains("Getting started file doesn't exists but must be"));

    // The user removed both; a later launch brings back neither.
    QFile::remove(copy);
    // The temporary settings object writes its change when it is destroyed at the end of this
    // statement, before the second launch reads the file.
    QSettings(m_home.filePath("config/Kestrix/Folvex.ini"), QSettings::IniFormat)
        .remove("recentFiles");
    const ProgramRun second = Start({});
    ASSERT_EQ(second.exitCode, 0) << second.log.toStdString();
    EXPECT_FALSE(QFile::exists(copy));
    EXPECT_FALSE(RecentListNames("Getting Started.pdf"));
}

TEST_F(StartUpSmokeTest, PagesStoredByAnEarlierRunSurviveThisOne) {
    // One document shown last on page index 6, as an earlier run wrote it.
    const QByteArray pages = QByteArray::fromHex(
                                 "00000001"
                                 "00000011") +
                             "file:///tmp/a.pdf" + QByteArray::fromHex("00000006");
    {
        // The block ends the object's life, and so writes the file, before the program is started.
        QSettings earlier(m_home.filePath("config/Kestrix/Folvex.ini"), QSettings::IniFormat);
        earlier.setValue("LastOpenedPages", pages);
    }
    // No document is opened, so the stored value must come back byte for byte.
    const ProgramRun run = Start({});
    ASSERT_EQ(run.exitCode, 0) << run.log.toStdString();
    EXPECT_EQ(Stored("Folvex", "LastOpenedPages").toByteArray().toHex(), pages.toHex());
}

TEST_F(StartUpSmokeTest, TheStoredLanguageIsTheOneInForceAfterStart) {
    // A resources folder offering German besides the built-in English.
    const QString resources = m_home.filePath("resources");
    QDir().mkpath(resources + "/languages");
    // The file is left empty; its name alone has to make German available to the program.
    QFile(resources + "/languages/Folvex_de_DE.qm").open(QIODevice::WriteOnly);
    struct Case {
        const char* stored;  // nullptr: nothing stored
        const char* inForce;
    };
    // "de_DE" is accepted because its file was created above; "xx_XX" has the form of a locale but
    // no file, so it falls back to English just as "unknown" does.
    for (const Case& c : {Case{nullptr, "en_US"}, Case{"unknown", "en_US"}, Case{"de_DE", "de_DE"},
                          Case{"xx_XX", "en_US"}}) {
        // Every run writes its language to this file, so without the removal a case would start
        // from the result of the one before.
        QFile::remove(m_home.filePath("config/Kestrix/FolvexProduct.ini"));
        if (c.stored) {
            QSettings earlier(m_home.filePath("config/Kestrix/FolvexProduct.ini"),
                              QSettings::IniFormat);
            earlier.setValue("locale", c.stored);
        }
        // The fixed LANG keeps the tester's own system language from influencing the result.
        const ProgramRun run = Start({}, {"FOLVEX_RESOURCES_DIR=" + resources, "LANG=C"});
        ASSERT_EQ(run.exitCode, 0) << run.log.toStdString();
        EXPECT_EQ(Stored("FolvexProduct", "locale").toString(), c.inForce)
            << (c.stored ? c.stored : "nothing stored");
    }
}

// The first path named is opened; when it names no document the window says why, as the Open
// dialog's road does.
TEST_F(StartUpSmokeTest, TheFirstPathNamedIsOpenedOrTheWindowSaysWhyNot) {
    // Opening a pipe that has no writer blocks. A program that opened it for reading like a file
    // would hang until Finish killed it, and the run would count as crashed.
    const QString pipe = m_home.filePath("pipe.pdf");
    ASSERT_EQ(mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    struct Case {
        const char* name;
        QStringList arguments;
        int opened;
        const char* told;  // the reason the window gives, or none
    };
    // The number is of openings attempted, not of those that worked: a folder, a missing file and
    // a pipe each count once and are then refused with a reason. With two files only the first
    // counts, and a word that looks like an option counts as no path at all.
    const std::vector<Case> cases = {
        {"no argument", {}, 0, nullptr},
        {"a file", {m_pdf}, 1, nullptr},
        {"two files", {m_pdf, m_secondPdf}, 1, nullptr},
        {"a folder", {m_home.path()}, 1, "File is not in PDF format or corrupted."},
        {"a missing file",
         {m_home.filePath("missing.pdf")},
         1,
         "This file may have been moved or deleted."},
        {"a pipe", {pipe}, 1, "File is not in PDF format or corrupted."},
        {"an option-like word", {"--not-a-file"}, 0, nullptr},
    };
    for (const Case& c : cases) {
        const ProgramRun run = Start(c.arguments, {"GLOG_v=51"});
        EXPECT_FALSE(run.crashed) << c.name;
        EXPECT_EQ(run.exitCode, 0) << c.name << "\n" << run.log.toStdString();
        EXPECT_EQ(run.count("Attempt to open file from context menu"), c.opened) << c.name;
        EXPECT_EQ(run.count("Could not open "), c.told ? 1 : 0) << c.name;
        // The reason must appear exactly once, so a message given both by the opening code and by
        // the window would fail here.
        if (c.told) EXPECT_EQ(run.count(c.told), 1) << c.name << "\n" << run.log.toStdString();
    }
}

TEST_F(StartUpSmokeTest, ARunningInstallerStopsStartUpSilently) {
    const ProgramRun run = Start({m_pdf}, {"FOLVEX_INSTALLER_RUNNING=1"});
    EXPECT_FALSE(run.crashed);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_TRUE(run.log.isEmpty()) << run.log.toStdString();
    // No settings folder means that the program stopped before it reached the code that stores
    // anything.
    EXPECT_FALSE(QDir(m_home.filePath("config")).exists());
}

TEST_F(StartUpSmokeTest, AFailedStartIsLoggedOnceAndReportedAsFailure) {
    const ProgramRun run = Start({m_pdf}, {"FOLVEX_FAIL_START=1"});
    // The exception has to be caught inside the program: the process ends normally but with an
    // exit code other than zero.
    EXPECT_FALSE(run.crashed) << run.log.toStdString();
    EXPECT_NE(run.exitCode, 0);
    const QStringList errors = run.lines().filter(QRegularExpression("^E\\d{8} "));
    // Exactly one error line is allowed, so a handler further out must not log the same exception
    // again.
    ASSERT_EQ(errors.size(), 1) << run.log.toStdString();
    EXPECT_TRUE(errors.first().contains("] A Kestrix::Exception-based exception has been caught: "))
        << errors.first().toStdString();
    EXPECT_TRUE(run.log.contains("FOLVEX_FAIL_START"));
    const QStringList lines = run.lines().filter(QRegularExpression("^[IWEF]\\d{8} "));
    // The closing line comes last even after a failure, so the shutdown path is shared with a
    // normal run.
    EXPECT_TRUE(lines.last().endsWith("Terminating..."));
    EXPECT_EQ(run.count("Attempt to open file from context menu"), 0);
    // A value that was never stored reads as null, so anything else proves that the owner's
    // destructor ran.
    EXPECT_FALSE(Stored("Folvex", "LastOpenedPages").isNull())
        << "objects built before the failure are destroyed and write their values";
}

}  // namespace

TEST_F(StartUpSmokeTest, UsageEventsAreKeptLocallyOnlyWhileTheUserConsents) {
    const QString events = m_home.filePath("usage.jsonl");
    const auto eventNames = [&events] { return EventNames(events); };
    // Waits for the opening to end; a program that quit earlier might not have recorded
    // FILE_OPENED.
    ASSERT_EQ(StartAndQuitOnceOpen({m_pdf}, {"FOLVEX_USAGE_EVENTS_FILE=" + events}).exitCode, 0);
    const QStringList first = eventNames();
    ASSERT_FALSE(first.isEmpty());
    EXPECT_EQ(first.first(), "APP_FIRST_START");
    EXPECT_TRUE(first.contains("FILE_OPENED")) << first.join(' ').toStdString();
    EXPECT_FALSE(first.contains("FIT_TO")) << "opening fits the page, but the user chose no fit";
    EXPECT_EQ(first.last(), "APP_EXIT");
    QFile file(events);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray recorded = file.readAll();
    // One session field for each recorded event, so the two counts must agree.
    EXPECT_EQ(recorded.count("\"SID\":"), first.size()) << "every event names the session";
    EXPECT_FALSE(recorded.contains(m_home.path().toUtf8())) << "no file paths";

    {
        // The block writes the changed consent to disk before the next run starts and reads it.
        QSettings product(m_home.filePath("config/Kestrix/FolvexProduct.ini"),
                          QSettings::IniFormat);
        product.setValue("sendStatistics", false);
    }
    ASSERT_EQ(Start({m_pdf}, {"FOLVEX_USAGE_EVENTS_FILE=" + events}).exitCode, 0);
    // The second run is given the same file, so an unchanged list of names shows that it added
    // nothing, not even its start or exit.
    EXPECT_EQ(eventNames(), first) << "nothing recorded without consent";
}

// Every "Open with" on a desktop starts another instance on the same settings; a logout ends
// the program with SIGTERM.
TEST_F(StartUpSmokeTest, TwoInstancesKeepBothFilesAndTerminationIsNoCrash) {
    const QString firstEvents = m_home.filePath("first.jsonl");
    const QString secondEvents = m_home.filePath("second.jsonl");
    const QString laterEvents = m_home.filePath("later.jsonl");
    // The first instance must stay up until the test ends it, so the automatic quit is overridden.
    Running first =
        Launch({m_pdf}, {"FOLVEX_QUIT_AFTER_START_MS=", "FOLVEX_USAGE_EVENTS_FILE=" + firstEvents});
    // The second instance may start only now, when the first has its document open and its session
    // under way.
    ASSERT_TRUE(first.WaitForLog(kOpeningEnded)) << first.log.toStdString();

    const ProgramRun second =
        StartAndQuitOnceOpen({m_secondPdf}, {"FOLVEX_USAGE_EVENTS_FILE=" + secondEvents});
    ASSERT_EQ(second.exitCode, 0) << second.log.toStdString();
    // At this moment the first session has a marker but has not ended; the second instance must
    // tell a living session from a crashed one.
    EXPECT_FALSE(EventNames(secondEvents).contains("APP_FAILED")) << "the first one still runs";

    // The first instance started earlier but writes its lists last. It has to merge them with what
    // the second has stored meanwhile, or second.pdf would be lost from the checks below.
    first.process->terminate();
    const ProgramRun firstRun = Finish(first);
    ASSERT_FALSE(firstRun.crashed) << firstRun.log.toStdString();
    EXPECT_EQ(firstRun.exitCode, 0) << firstRun.log.toStdString();
    EXPECT_TRUE(firstRun.lines().last().endsWith("Terminating...")) << firstRun.log.toStdString();
    EXPECT_EQ(EventNames(firstEvents).last(), "APP_EXIT");
    EXPECT_TRUE(RecentListNames("first.pdf"));
    EXPECT_TRUE(RecentListNames("second.pdf"));
    const QByteArray pages = Stored("Folvex", "LastOpenedPages").toByteArray();
    EXPECT_TRUE(pages.contains("first.pdf") && pages.contains("second.pdf"));
    EXPECT_TRUE(Stored("Folvex", "mainWindowSizeType").isValid()) << "the window geometry too";

    // A third run looks at what the other two left behind; a marker surviving either of them would
    // show up as APP_FAILED.
    ASSERT_EQ(Start({}, {"FOLVEX_USAGE_EVENTS_FILE=" + laterEvents}).exitCode, 0);
    EXPECT_FALSE(EventNames(laterEvents).contains("APP_FAILED"));
}

TEST_F(StartUpSmokeTest, AKilledRunIsReportedAsCrashedOnce) {
    Running killed = Launch({m_pdf}, {"FOLVEX_QUIT_AFTER_START_MS="});
    // Waits until the program is well past its start, so that the kill hits a session already
    // registered.
    ASSERT_TRUE(killed.WaitForLog("Document open by context menu")) << killed.log.toStdString();
    // SIGKILL cannot be handled, so the program has no chance to remove its session marker.
    killed.process->kill();
    // Also waits for the process to be gone, so that the next run does not find the session still
    // alive.
    EXPECT_TRUE(Finish(killed).crashed);

    const QString events = m_home.filePath("usage.jsonl");
    ASSERT_EQ(Start({}, {"FOLVEX_USAGE_EVENTS_FILE=" + events}).exitCode, 0);
    EXPECT_EQ(EventNames(events).count("APP_FAILED"), 1);
    ASSERT_EQ(Start({}, {"FOLVEX_USAGE_EVENTS_FILE=" + events}).exitCode, 0);
    // Both later runs write to the same file, so a count still at one means that the second of
    // them did not report the old crash again.
    EXPECT_EQ(EventNames(events).count("APP_FAILED"), 1);
}

// What `cmake --install` lays out runs from where it was installed: its libraries, its resources
// and the icon its desktop entry names come along, and nothing is taken from the build tree.
TEST_F(StartUpSmokeTest, TheInstalledProgramStartsAndOpensTheCommandLineFile) {
    const QString prefix = m_home.filePath("prefix");
    const QString build = FOLVEX_BUILD_DIR;
    // With a library path inherited from the tester, the loader could find libraries that the
    // installation does not contain.
    QProcessEnvironment withoutLibraryPath = QProcessEnvironment::systemEnvironment();
    withoutLibraryPath.remove("LD_LIBRARY_PATH");
    // Runs a tool to its end and returns its standard output and error together. A non-zero exit
    // code puts "failed: " in front of the text, which is how the caller recognizes it.
    const auto output = [&](const QString& program, const QStringList& arguments) {
        QProcess process;
        process.setProcessEnvironment(withoutLibraryPath);
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(program, arguments);
        process.waitForFinished(120000);
        const QString text = QString::fromUtf8(process.readAll());
        return process.exitCode() == 0 ? text : "failed: " + text;
    };
    const QString installed = output(FOLVEX_CMAKE, {"--install", build, "--prefix", prefix});
    ASSERT_FALSE(installed.startsWith("failed")) << installed.toStdString();
    // From here on Launch starts the installed program instead of the one in the build tree.
    m_program = prefix + "/bin/folvex";

    // ldd lists where each library would be loaded from, so a path into the build folder shows a
    // dependency that was not installed.
    const QString libraries = output("ldd", {m_program});
    EXPECT_FALSE(libraries.contains("not found")) << libraries.toStdString();
    EXPECT_FALSE(libraries.contains(build)) << libraries.toStdString();

    QFile desktop(prefix + "/share/applications/folvex.desktop");
    ASSERT_TRUE(desktop.open(QIODevice::ReadOnly));
    const QStringList entry = QString::fromUtf8(desktop.readAll()).split('\n');
    EXPECT_TRUE(entry.contains("Exec=folvex %f"));
    const QStringList icon = entry.filter(QRegularExpression("^Icon="));
    ASSERT_EQ(icon.size(), 1);
    // The entry holds only a name, so "Icon=x" has to match x.svg in the scalable theme folder.
    EXPECT_TRUE(QFile::exists(prefix + "/share/icons/hicolor/scalable/apps/" +
                              icon.first().section('=', 1) + ".svg"));

    // Launch takes over the tester's environment, so the library path is blanked here too, as it
    // was removed for ldd above.
    const ProgramRun run = StartAndQuitOnceOpen({m_pdf}, {"LD_LIBRARY_PATH="});
    ASSERT_FALSE(run.crashed) << run.log.toStdString();
    EXPECT_EQ(run.exitCode, 0) << run.log.toStdString();
    EXPECT_EQ(run.count("Document open by context menu"), 1) << run.log.toStdString();
    EXPECT_TRUE(Stored("Folvex", "LastOpenedPages").toByteArray().contains("first.pdf"))
        << "the document was open when the program quit";
    EXPECT_TRUE(QFile::exists(
        m_home.filePath("Documents/Kestrix Folvex/GettingStarted3/Getting Started.pdf")))
        << "the installed resources were found";
}

// Returns only the permission bits. A path that cannot be examined gives 0, which equals neither
// of the modes expected below.
static unsigned ModeOf(const QString& path) {
    struct stat status {};
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_mode & 0777 : 0;
}

TEST_F(StartUpSmokeTest, LogFilesArePrivateAndTheOldestAreRemoved) {
    const QString logs = m_home.filePath("cache/Kestrix/Folvex/logs");
    ASSERT_TRUE(QDir().mkpath(logs));
    const QDateTime longAgo = QDateTime::currentDateTime().addDays(-30);
    // The files are dated one second apart, so old-0 is the oldest and old-39 the newest. Twenty
    // files remain in all: the one of this run and old-21 to old-39, which are 19, so old-20 is
    // the newest one removed.
    for (int i = 0; i < 40; ++i) {
        QFile old(logs + QString("/folvex.old-%1.log").arg(i));
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        // The time can be set only while the file is open; as nothing is written to it, closing
        // does not change the time again.
        old.setFileTime(longAgo.addSecs(i), QFileDevice::FileModificationTime);
    }
    // Replaces the setting from Launch so that the log goes to files, and lets only fatal messages
    // through to standard error.
    const ProgramRun run = Start({m_pdf}, {"GLOG_logtostderr=0", "GLOG_stderrthreshold=3"});
    ASSERT_EQ(run.exitCode, 0) << run.log.toStdString();

    // The folder was created above with ordinary permissions, so the program has to narrow an
    // existing folder and not only one it makes itself.
    EXPECT_EQ(ModeOf(logs), 0700);
    // The logging library keeps a symbolic link to its newest file, which would otherwise be
    // counted as another log.
    const QFileInfoList files = QDir(logs).entryInfoList(QDir::Files | QDir::NoSymLinks);
    EXPECT_EQ(files.size(), 20) << "this run's file and the newest 19 of before";
    EXPECT_FALSE(QFile::exists(logs + "/folvex.old-20.log")) << "the oldest go first";
    EXPECT_TRUE(QFile::exists(logs + "/folvex.old-21.log"));
    QString thisRun;
    for (const QFileInfo& file : files) {
        // The old files were made by this test with its own permissions; the mode is required only
        // of what the program wrote.
        if (file.fileName().startsWith("folvex.old-")) continue;
        EXPECT_EQ(ModeOf(file.absoluteFilePath()), 0600) << file.fileName().toStdString();
        QFile log(file.absoluteFilePath());
        if (log.open(QIODevice::ReadOnly)) thisRun += QString::fromUtf8(log.readAll());
    }
    EXPECT_TRUE(thisRun.contains("Starting up...")) << "this run's log is in the folder";
}
