// Conversions over the real engine bridge run off the GUI thread, can be cancelled, and report
// every file that failed.
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTest>
#include <QTimer>

#include "ConvertFixture.h"

using namespace Folvex::Test;

namespace {

// Offers only documents made from PDF, so the PNG and PDF output these tests ask for has to come
// from the local engine, while Word output waits in this converter.
std::shared_ptr<ScriptedConverter> FakeCloud() {
    return std::make_shared<ScriptedConverter>(
        std::map<QString, QStringList>{{"pdf", {"docx", "html", "txt", "epub"}}});
}

// Counts the turns of the GUI thread's event loop and its longest pause while alive.
class GuiTurns {
public:
    GuiTurns() {
        // The slot captures this, so the object must stay where it was built; the timer is a
        // member, so the connection ends with it. restart() returns the milliseconds since the
        // previous tick and starts the next measurement in one step.
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            ++ticks;
            longestGapMs = std::max(longestGapMs, m_sinceLast.restart());
        });
        m_timer.start(5);
        // Starting this after the timer is fine: timeout is delivered by the event loop, which
        // can't run before the constructor returns, so restart() never meets a clock that was not
        // started.
        m_sinceLast.start();
    }
    int ticks = 0;
    qint64 longestGapMs = 0;

private:
    QTimer m_timer;
    QElapsedTimer m_sinceLast;
};

QStringList ProgressLines(const QStringList& log) {
    return log.filter("fileConvertationProgress");
}

// The files of this process's job folder but its owner lock.
QStringList JobFolderFiles() {
    // The path depends only on the user and the process, so the tests of one run look at the same
    // folder and a file left by an earlier one would show up here too.
    const QString folder = QDir::tempPath() + QString("/folvex-%1/conversion-%2")
                                                  .arg(::geteuid())
                                                  .arg(QCoreApplication::applicationPid());
    QStringList files;
    // Hidden files and subfolders are included so that a copy can't be missed by its name or
    // depth. A folder that doesn't exist gives an empty list.
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        if (QFileInfo(it.next()).fileName() != "owner.lock") files << it.filePath();
    return files;
}

}  // namespace

TEST(ConvertInBackground, ALongDocumentConvertsWhileTheGuiThreadKeepsTurning) {
    ConvertFixture f(FakeCloud());
    f.MakePdf("long.pdf", 12);
    // Created after the PDF is written, because the first gap is counted from construction and
    // would otherwise include that work.
    GuiTurns turns;
    f.ConvertUntil({"long.pdf"}, "PNG");
    EXPECT_EQ(f.outFiles().size(), 12);
    const QStringList progress = ProgressLines(f.log);
    ASSERT_EQ(progress.size(), 12);
    // One page of twelve is 100 / 12 = 8.33333 percent, printed with six significant digits; the
    // twelfth gives exactly 100.
    EXPECT_EQ(progress.first(), "fileConvertationProgress long.pdf 8.33333");
    EXPECT_EQ(progress.last(), "fileConvertationProgress long.pdf 100");
    EXPECT_TRUE(f.log.last().startsWith("imageConvertationFinished long.pdf"));
    // 12 pages take far longer than a few timer periods; a blocked GUI thread would not turn.
    EXPECT_GT(turns.ticks, 10);
    EXPECT_LT(turns.longestGapMs, 2000) << "the GUI thread stalled";
}

TEST(ConvertInBackground, CancelStopsWithinAPageAndLeavesNothing) {
    struct Case {
        const char* name;
        bool protectedSource;  // converted through a decrypted copy
    };
    for (const Case& c : {Case{"plain", false}, Case{"protected", true}}) {
        ConvertFixture f(FakeCloud());
        if (c.protectedSource) {
            f.MakeProtectedPdf("long.pdf", 60, "pw");
            f.passwordAnswers = {std::string("pw")};
            // The single scripted answer is used up by this check. A further question would be
            // declined, so the conversion depends on the password given here.
            ASSERT_EQ(f.Check("long.pdf"), 0);
        } else {
            f.MakePdf("long.pdf", 60);
        }
        // Stops after at least three of the 60 pages, so there are written pages to remove and
        // plenty of work left to interrupt.
        f.ConvertUntil({"long.pdf"}, "PNG", false,
                       [&f] { return ProgressLines(f.log).size() >= 3; });
        f.controller->cancelConvertation();
        const int reported = f.log.size();
        // The controller is idle as soon as the cancel returns, though the background work may
        // need a moment more to stop and clean up, hence the wait below.
        EXPECT_FALSE(f.controller->convertationInProgress()) << c.name;

        EXPECT_TRUE(QTest::qWaitFor([&f] { return f.outFiles().isEmpty(); }, 5000))
            << c.name << ": the pages written so far must go";
        QTest::qWait(300);  // a job still running would write a few more pages meanwhile
        EXPECT_TRUE(f.outFiles().isEmpty()) << c.name;
        EXPECT_EQ(f.log.size(), reported) << c.name << ": nothing is reported after a cancel";
        EXPECT_EQ(JobFolderFiles(), QStringList()) << c.name << ": no decrypted copy is left";
        // A cancelled file is not a failed one, so UNCONVERTED stays 0.
        EXPECT_EQ(f.ConvertedEvents(),
                  std::vector<std::string>{"SUCCESS=NO CANCELED=YES UNCONVERTED=0"})
            << c.name;
    }
}

TEST(ConvertInBackground, CancellingAMergeToPdfRemovesWhatTheJobWrote) {
    ConvertFixture f(FakeCloud());
    f.MakePicture("a.png");
    f.MakePdf("b.pdf", 2);
    // The length keeps the merge busy long enough for the cancel to arrive before the job is over.
    f.MakePdf("long.pdf", 200);
    // The PDFs are copied at once; the picture converts, then everything merges, in the
    // background: the cancel comes while one of them runs.
    f.ConvertUntil({"a.png", "b.pdf", "long.pdf"}, "PDF", true,
                   [&f] { return f.outFiles().size() >= 2; });
    // If the job had already ended, the cancel would have nothing to stop and the checks below
    // would prove nothing about it.
    ASSERT_TRUE(f.controller->convertationInProgress());
    f.controller->cancelConvertation();
    EXPECT_TRUE(QTest::qWaitFor([&f] { return f.outFiles().isEmpty(); }, 5000))
        << f.outFiles().join(", ").toStdString();
    QTest::qWait(300);
    EXPECT_TRUE(f.outFiles().isEmpty());
    EXPECT_TRUE(f.log.filter("merge").isEmpty());
}

TEST(ConvertInBackground, DamagedPdfsAreRefusedWhenAdded) {
    ConvertFixture f(FakeCloud());
    f.MakePdf("good.pdf", 3);
    QFile good(f.path("good.pdf"));
    ASSERT_TRUE(good.open(QIODevice::ReadOnly));
    const QByteArray bytes = good.readAll();
    QByteArray flipped = bytes;
    // Starting at 9 spares the header line, so the file still begins like a PDF. From there every
    // seventh byte changes, since XOR with a value other than zero can't leave a byte as it was.
    for (int i = 9; i < flipped.size(); i += 7) flipped[i] = char(flipped[i] ^ 0x5a);

    // The damage ranges from bytes cut off or altered to a file whose structure is complete but
    // whose page tree is empty: a PDF without pages is refused as well.
    const std::vector<std::pair<QString, QByteArray>> damaged = {
        {"truncated.pdf", bytes.left(40)},
        {"cut-in-half.pdf", bytes.left(bytes.size() / 2)},
        {"no-pages.pdf",
         "%PDF-1.7\n1 0 obj <</Type /Catalog /Pages 2 0 R>> endobj\n"
         "2 0 obj <</Type /Pages /Kids [] /Count 0>> endobj\n"
         "trailer <</Root 1 0 R>>\n%%EOF\n"},
        {"flipped.pdf", flipped},
        {"no-body.pdf", "%PDF-1.7\n%%EOF\n"},
        {"not-a-pdf.pdf", "just text"},
    };
    for (const auto& [name, content] : damaged) {
        f.MakeFile(name, content);
        EXPECT_EQ(f.Check(name), 2) << name.toStdString();
    }
    // The undamaged source of these bytes is accepted, so the refusals above come from the damage
    // and not from how the file was made.
    EXPECT_EQ(f.Check("good.pdf"), 0);
}

TEST(ConvertInBackground, AFileThatFailsInAMergeIsReported) {
    struct Case {
        const char* name;
        QString format;
        QStringList files;
        QString failure;
    };
    // The order of the two steps depends on the format. For PDF each file is converted and the
    // results are merged; for Word the sources are merged first and one document goes to the
    // cloud. The bad picture has to be reported on both paths.
    const std::vector<Case> cases = {
        {"merged after converting to PDF", "PDF", {"a.png", "bad.png", "b.pdf"}, "failed bad.png"},
        {"merged before converting", "Word", {"b.pdf", "bad.png"}, "failed bad.png"},
    };
    for (const Case& c : cases) {
        const auto cloud = FakeCloud();
        ConvertFixture f(cloud);
        f.MakePicture("a.png");
        f.MakePdf("b.pdf", 2);
        // A correct PNG signature followed by filler: the name and the first bytes pass for a
        // picture, so the failure comes only when the content is decoded.
        f.MakeFile("bad.png", QByteArray("\x89PNG\r\n\x1a\n", 8) + QByteArray(64, 'x'));
        // In the Word case the cloud task is never completed, so the job would not end by itself;
        // a task reaching the cloud is the other sign that the merge is over.
        f.ConvertUntil(c.files, c.format, true, [&] {
            return !f.controller->convertationInProgress() || !cloud->tasks.empty();
        });
        EXPECT_EQ(f.log.filter(c.failure).size(), 1)
            << c.name << ": " << f.log.join('\n').toStdString();
    }
}

TEST(ConvertInBackground, JobFoldersOfEndedRunsAreRemovedAtStart) {
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    const QByteArray savedTemp = qgetenv("TMPDIR");
    qputenv("TMPDIR", temp.path().toUtf8());
    const QString base = temp.filePath(QString("folvex-%1").arg(::geteuid()));
    ASSERT_TRUE(QDir().mkpath(base));
    QFile::setPermissions(base, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    QProcess ended;
    ended.start("true", QStringList());
    ASSERT_TRUE(ended.waitForStarted());
    // Read while the process is known to have started, because processId() returns 0 once it has
    // finished. Waiting for the end then frees the number, so it belongs to no running process.
    const qint64 deadPid = ended.processId();
    ASSERT_TRUE(ended.waitForFinished());
    QProcess running;
    // Stays alive through the checks, so its folder counts as one in use; it is killed at the end
    // of the test.
    running.start("sleep", {"30"});
    ASSERT_TRUE(running.waitForStarted());

    auto makeFolder = [&](const QString& name, bool withLock) {
        QDir().mkpath(base + "/" + name);
        QFile secret(base + "/" + name + "/copy.pdf");
        secret.open(QIODevice::WriteOnly);
        // The lock file is created and closed at once. No lock is held on it, not even for the
        // folder of the running process.
        if (withLock) QFile(base + "/" + name + "/owner.lock").open(QIODevice::WriteOnly);
    };
    const QString dead = QString("conversion-%1").arg(deadPid);
    const QString crashedEarly = QString("conversion-%1").arg(999999);  // died before locking
    const QString live = QString("conversion-%1").arg(running.processId());
    makeFolder(dead, true);
    makeFolder(crashedEarly, false);
    makeFolder(live, true);
    makeFolder("conversion-x", true);
    makeFolder("unrelated-1", true);
    QDir().mkpath(temp.filePath("elsewhere"));
    // The name fits the pattern of a job folder, but it is a link: neither the link nor the folder
    // it points to may be removed.
    QFile::link(temp.filePath("elsewhere"), base + "/conversion-999998");

    {
        ConvertFixture f(FakeCloud());  // the controller as the program makes it at start
        // No event loop runs between the construction and this listing, so the old folders must be
        // gone by the time the constructor returns.
        const QStringList left =
            QDir(base).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::System, QDir::Name);
        EXPECT_FALSE(left.contains(dead));
        EXPECT_FALSE(left.contains(crashedEarly));
        EXPECT_TRUE(left.contains(live));
        EXPECT_TRUE(left.contains("conversion-x"));
        EXPECT_TRUE(left.contains("unrelated-1"));
        EXPECT_TRUE(QFileInfo(base + "/conversion-999998").isSymLink());
        EXPECT_TRUE(QFileInfo::exists(temp.filePath("elsewhere")));
    }
    running.kill();
    running.waitForFinished();
    // A null value means the variable was not set at all, which differs from set but empty, so it
    // is removed again instead of being written back.
    if (savedTemp.isNull())
        qunsetenv("TMPDIR");
    else
        qputenv("TMPDIR", savedTemp);
}
