// Opens a password-protected document in the real program, types the password into its prompt
// and checks the program's log files: the window's line about the password is there, at the
// window's debug level, and the password is nowhere.
#include <glog/logging.h>
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QPointer>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "ProgramUnderTest.h"
#include "Tools.h"
#include "UserInput.h"

namespace {

using namespace ProgramUnderTest;
using namespace UserInput;

constexpr int kPatience = 20000;
// The level the window's traces are written at.
constexpr int kWindowDebugLevel = 52;
const QString kPassword = QStringLiteral("Quokka-7-secret");

bool g_opened = false;
bool g_zoomLogged = false;
QString g_logs;

QString LogFilesText(const QString& folder) {
    QString text;
    for (const QFileInfo& file : QDir(folder).entryInfoList(QDir::Files)) {
        QFile log(file.absoluteFilePath());
        if (log.open(QIODevice::ReadOnly)) text += QString::fromUtf8(log.readAll());
    }
    return text;
}

void AnswerThePrompt() {
    const auto quit = qScopeGuard([] { QCoreApplication::quit(); });
    QQuickWindow* prompt = nullptr;
    if (!QTest::qWaitFor([&] { return (prompt = ShownWindowWith("filePath")); }, kPatience)) return;
    QList<QQuickItem*> field;
    CollectNamed(prompt->contentItem(), "passwordField", field);
    if (field.isEmpty()) return;
    Click(field.first());
    for (const QChar character : kPassword) QTest::keyClick(prompt, character.toLatin1());
    // The prompt closes itself on the press.
    QPointer<QQuickWindow> open(prompt);
    QTest::keyPress(prompt, Qt::Key_Return);
    if (open) QTest::keyRelease(prompt, Qt::Key_Return);
    g_opened = QTest::qWaitFor(
        [] {
            QQuickItem* list = FindPagesList();
            return list && list->property("count").toInt() > 0;
        },
        kPatience);
    // The opened document is fitted once its view is measured, which the zoom field traces.
    g_zoomLogged = QTest::qWaitFor(
        [] {
            google::FlushLogFiles(google::GLOG_INFO);
            return LogFilesText(g_logs).contains("] Zoom value: ");
        },
        kPatience);
}

TEST(PasswordLogEndToEnd, ThePromptLogsItsAnswerWithoutThePassword) {
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const QString plain = home.filePath("plain.pdf");
    const QString locked = home.filePath("locked.pdf");
    WriteNumberedPages(plain, 2);
    ASSERT_TRUE(Folvex::Test::EncryptPdf(plain.toStdString(), locked.toStdString(),
                                         kPassword.toStdString(),
                                         "owner-" + kPassword.toStdString()));
    const QString logs = home.filePath("logs");
    ASSERT_TRUE(QDir().mkpath(logs));
    g_logs = logs;
    FLAGS_log_dir = logs.toStdString();
    FLAGS_logtostderr = false;
    FLAGS_v = kWindowDebugLevel;
    google::InitGoogleLogging("PasswordLogEndToEndTests");

    EXPECT_EQ(RunProgram(home, {locked}, StartUserOf<AnswerThePrompt>), 0);
    google::FlushLogFiles(google::GLOG_INFO);

    EXPECT_TRUE(g_opened) << "the typed password opened the document";
    const QString text = LogFilesText(logs);
    EXPECT_TRUE(text.contains("] File password supplied.\n"));
    EXPECT_TRUE(g_zoomLogged) << "the window's other traces go there too";
    EXPECT_FALSE(text.contains(kPassword)) << "the password is in the log";
}

}  // namespace
