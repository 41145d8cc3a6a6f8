// Runs the program in this process and converts a two-page document to PNG images through the
// conversion window, as a user does: open the window from the start page, drop the file, pick
// the target, press Convert, choose the folder, wait for the progress window to finish.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFileDialog>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "ProgramRun.h"

namespace {

constexpr int kPageCount = 2;

// Fonts need a running application, which the program makes itself later.
void WriteFixture(const QString& path) {
    // Declared first so that it is destroyed last, after the painter and the writer that depend on
    // it.
    FolvexEndToEnd::FixtureApplication application;
    QPdfWriter writer(path);
    // At 72 dots per inch one painter unit is one point.
    writer.setResolution(72);
    QPainter painter(&writer);
    for (int page = 0; page < kPageCount; ++page) {
        // The writer starts on its first page, so a break is needed only before later ones; one
        // before page 0 would add a blank page and a third image.
        if (page > 0) writer.newPage();
        painter.fillRect(QRect(50, 50, 200, 100), Qt::black);
        painter.drawText(QPointF(50, 200), QString("Page %1").arg(page + 1));
    }
}

// Filled in while the program's event loop runs and checked after it has returned. The defaults
// are values the test rejects, so a session that gives up early fails the expectations.
struct Seen {
    int listedFiles = -1;
    bool dialogAnswered = false;
    bool finished = false;
    QString buttonText;
    QString addingMethod;
};
Seen g_seen;
// Set by the test before the program starts; the timer and start-up callbacks are plain functions
// without arguments, so the paths reach them this way.
QString g_input;
QString g_outputDir;

// A hidden window counts as absent, so polling this waits until the window is really shown.
QQuickWindow* WindowNamed(const QString& name) {
    for (QWindow* window : QGuiApplication::topLevelWindows())
        if (window->objectName() == name && window->isVisible())
            return qobject_cast<QQuickWindow*>(window);
    return nullptr;
}

// Items made by loaders are not always QObject children of their visual parents, so the search
// walks the item tree.
QQuickItem* FindItem(QQuickItem* root, const QString& name) {
    if (root->objectName() == name) return root;
    for (QQuickItem* child : root->childItems())
        if (QQuickItem* found = FindItem(child, name)) return found;
    return nullptr;
}

// Passes a null window on as a null item, so it can be used while the window is still missing.
QQuickItem* ItemIn(QQuickWindow* window, const QString& name) {
    return window ? FindItem(window->contentItem(), name) : nullptr;
}

// Both the argument and the result travel as QVariant. An invalid argument, the default, means the
// function is called without one.
QVariant Call(QObject* object, const char* function, const QVariant& argument = {}) {
    QVariant result;
    if (argument.isValid())
        QMetaObject::invokeMethod(object, function, Q_RETURN_ARG(QVariant, result),
                                  Q_ARG(QVariant, argument));
    else
        QMetaObject::invokeMethod(object, function, Q_RETURN_ARG(QVariant, result));
    return result;
}

void ClickOn(QQuickItem* item) {
    const QPoint centre =
        item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
    QTest::mouseClick(item->window(), Qt::LeftButton, Qt::NoModifier, centre);
}

// Answers the destination folder dialog once it shows; it runs its own event loop inside the
// Convert button's click.
void AnswerFolderDialog() {
    // Null until a dialog is up, in which case the check is repeated every 100 ms.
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
    // Queued, so the dialog closes after this timer callback has returned and not in the middle of
    // it.
    QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
}

void ConvertThroughTheWindow() {
    // Ends the program on every way out of this function, early returns included; without it the
    // event loop would go on and the test would hang.
    const auto quit = qScopeGuard([] { QCoreApplication::quit(); });
    const int patience = 30000;
    QQuickItem* tabs = nullptr;
    if (!QTest::qWaitFor(
            [&tabs] {
                // Looked up afresh on each poll, as the window can show before its item exists or
                // has any tabs.
                tabs = WindowNamed("FolvexMainWindow")
                           ? ItemIn(WindowNamed("FolvexMainWindow"), "mainWindow")
                           : nullptr;
                return tabs && tabs->property("count").toInt() > 0;
            },
            patience))
        return;
    Call(tabs, "requestConvertWindow", "MENU");
    QQuickWindow* convertWindow = nullptr;
    // The assignment is intended: it stores the window for the steps below, and its value ends the
    // wait once it is not null.
    if (!QTest::qWaitFor([&convertWindow] { return convertWindow = WindowNamed("convertWindow"); },
                         patience))
        return;
    // The file goes in as a URL string, not as a plain path. The "DRAG" given here is what the
    // test later expects in addingMethod.
    QMetaObject::invokeMethod(
        convertWindow, "addFilesBy", Q_ARG(QVariant, "DRAG"),
        Q_ARG(QVariant, QStringList{QUrl::fromLocalFile(g_input).toString()}));
    g_seen.listedFiles = convertWindow->property("fileCount").toInt();
    g_seen.addingMethod = convertWindow->property("addingMethod").toString();

    QQuickItem* targets = ItemIn(convertWindow, "toComboBox");
    // Chosen by key, so the order of the entries in the box does not matter.
    Call(targets, "choose", Call(targets, "indexOfKey", "PNG"));
    // Has to be set before the click, which does not return until the dialog is closed; set
    // afterwards, nothing would answer the dialog.
    QTimer::singleShot(100, AnswerFolderDialog);
    ClickOn(ItemIn(convertWindow, "convertButton"));

    QQuickWindow* progress = nullptr;
    // The lambda leaves the window it found in progress, which is read below for the button's
    // text.
    g_seen.finished = QTest::qWaitFor(
        [&progress] {
            progress = WindowNamed("convertProgressWindow");
            return progress && progress->property("isConvertationFinished").toBool();
        },
        patience);
    if (!g_seen.finished) return;
    g_seen.buttonText = ItemIn(progress, "openResultsButton")->property("text").toString();
}

// Runs while the application object is being constructed, before there is an event loop; the zero
// timer puts the session off until the loop runs.
void StartUser() {
    QTimer::singleShot(0, ConvertThroughTheWindow);
}

TEST(ConvertWindowEndToEnd, PdfBecomesOnePngPerPageInTheChosenFolder) {
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    qputenv("QT_QPA_PLATFORM", "offscreen");
    g_input = home.filePath("pages.pdf");
    WriteFixture(g_input);
    g_outputDir = home.filePath("out");
    ASSERT_TRUE(QDir().mkpath(g_outputDir));
    // Registered only after the fixture is written: such routines run for whichever application
    // object is constructed next, and the fixture's own must not start the session.
    qAddPreRoutine(StartUser);
    EXPECT_EQ(FolvexEndToEnd::RunProgram(home), 0);

    EXPECT_EQ(g_seen.listedFiles, 1);
    EXPECT_EQ(g_seen.addingMethod, "DRAG");
    EXPECT_TRUE(g_seen.dialogAnswered);
    EXPECT_TRUE(g_seen.finished);
    EXPECT_EQ(g_seen.buttonText, "Open folder");
    const QStringList images = QDir(g_outputDir).entryList({"*.png"}, QDir::Files, QDir::Name);
    // The lambda runs only when the count is wrong. It lists every PNG below the home folder,
    // which shows whether the images landed elsewhere.
    ASSERT_EQ(images.size(), kPageCount) << [&home] {
        QStringList all;
        QDirIterator it(home.path(), {"*.png"}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) all << it.next();
        return all.join(", ").toStdString();
    }();
    for (const QString& name : images) {
        const QImage image(QDir(g_outputDir).filePath(name));
        EXPECT_FALSE(image.isNull()) << name.toStdString();
        // A lower bound, so the test does not depend on the resolution the conversion uses.
        EXPECT_GT(image.width(), 100) << name.toStdString();
    }
}

}  // namespace
