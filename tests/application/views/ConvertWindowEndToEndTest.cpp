// Runs the program in this process on a two-page document and converts it to PNG images through
// the conversion window, as a user does: open the window over the document, pick the target,
// press Convert, choose the folder, wait for the progress window to finish.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFileDialog>
#include <QImage>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "ProgramUnderTest.h"
#include "WindowDriving.h"

namespace {

using namespace ProgramUnderTest;

constexpr int kPageCount = 2;

struct Seen {
    int listedFiles = -1;
    bool dialogAnswered = false;
    bool finished = false;
    QString buttonText;
    QString source;
};
Seen g_seen;
QString g_input;
QString g_outputDir;

// Answers the destination folder dialog once it shows; it runs its own event loop inside the
// Convert button's click.
void AnswerFolderDialog() {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    if (!dialog) {
        QTimer::singleShot(100, AnswerFolderDialog);
        return;
    }
    // The dialog's file model follows a new directory a little later.
    if (dialog->selectedFiles() != QStringList{g_outputDir}) {
        dialog->setDirectory(g_outputDir);
        QTimer::singleShot(100, AnswerFolderDialog);
        return;
    }
    g_seen.dialogAnswered = true;
    QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
}

void ConvertThroughTheWindow() {
    const auto quit = qScopeGuard([] { QCoreApplication::quit(); });
    const int patience = 30000;
    QQuickItem* tabs = WaitForDocumentTabs(patience);
    if (!tabs) return;
    Call(tabs, "requestConvertWindow", "MENU");
    QQuickWindow* convertWindow = nullptr;
    if (!QTest::qWaitFor([&convertWindow] { return convertWindow = WindowNamed("convertWindow"); },
                         patience))
        return;
    // The document joins the list once the engine has checked it.
    static_cast<void>(QTest::qWaitFor(
        [convertWindow] { return convertWindow->property("fileCount").toInt() > 0; }, patience));
    g_seen.listedFiles = convertWindow->property("fileCount").toInt();
    g_seen.source = ItemIn(convertWindow, "fromComboBox")->property("text").toString();

    QQuickItem* targets = ItemIn(convertWindow, "toComboBox");
    Call(targets, "choose", Call(targets, "indexOfKey", "PNG"));
    QTimer::singleShot(100, AnswerFolderDialog);
    ClickOn(ItemIn(convertWindow, "convertButton"));

    QQuickWindow* progress = nullptr;
    g_seen.finished = QTest::qWaitFor(
        [&progress] {
            progress = WindowNamed("convertProgressWindow");
            return progress && progress->property("isConvertationFinished").toBool();
        },
        patience);
    if (!g_seen.finished) return;
    g_seen.buttonText = ItemIn(progress, "openResultsButton")->property("text").toString();
}

TEST(ConvertWindowEndToEnd, PdfBecomesOnePngPerPageInTheChosenFolder) {
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    g_input = home.filePath("pages.pdf");
    ProgramUnderTest::WriteNumberedPages(g_input, kPageCount);
    g_outputDir = home.filePath("out");
    ASSERT_TRUE(QDir().mkpath(g_outputDir));
    EXPECT_EQ(ProgramUnderTest::RunProgram(home, {g_input}, StartUserOf<ConvertThroughTheWindow>),
              0);

    EXPECT_EQ(g_seen.listedFiles, 1) << "the document is not in the window's list";
    EXPECT_EQ(g_seen.source, "PDF");
    EXPECT_TRUE(g_seen.dialogAnswered);
    EXPECT_TRUE(g_seen.finished);
    EXPECT_EQ(g_seen.buttonText, "Open folder");
    const QStringList images = QDir(g_outputDir).entryList({"*.png"}, QDir::Files, QDir::Name);
    ASSERT_EQ(images.size(), kPageCount) << [&home] {
        QStringList all;
        QDirIterator it(home.path(), {"*.png"}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) all << it.next();
        return all.join(", ").toStdString();
    }();
    for (const QString& name : images) {
        const QImage image(QDir(g_outputDir).filePath(name));
        EXPECT_FALSE(image.isNull()) << name.toStdString();
        EXPECT_GT(image.width(), 100) << name.toStdString();
    }
}

}  // namespace
