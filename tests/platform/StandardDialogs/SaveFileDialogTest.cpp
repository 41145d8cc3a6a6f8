/*
 * Drives a real save dialog without a user. The call that shows it blocks until it closes, so each
 * test first queues its action with WhenDialogShows and then calls AskInside.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>

#include "kestrix/StandardDialogs.h"

namespace {

// Acts on the save dialog once it runs its own event loop.
void WhenDialogShows(std::function<void(QFileDialog&)> act) {
    // The timer fires only once an event loop runs, here the dialog's own. The action is captured
    // by copy because this function has returned by then.
    QTimer::singleShot(0, [act] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        act(*dialog);
    });
}

QString AskInside(const QString& dir) {
    // Qt's own dialog is needed, as a native one has no widgets to find or operate.
    return Kestrix::Gui::StandardDialogs::getSaveFileName(nullptr, "Save File As...", dir,
                                                          "PDF documents (*.pdf)", nullptr,
                                                          QFileDialog::DontUseNativeDialog);
}

}  // namespace

TEST(SaveFileDialog, ABareNameGetsTheFiltersExtension) {
    QTemporaryDir dir;
    WhenDialogShows([](QFileDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Save File As...");
        dialog.selectFile("report");
        // accept is protected in QFileDialog but public in QDialog; being virtual, it still runs
        // the file dialog's version.
        static_cast<QDialog&>(dialog).accept();  // as the Save button does
    });
    EXPECT_EQ(AskInside(dir.path()), dir.filePath("report.pdf"));
}

TEST(SaveFileDialog, TheStartNameIsProposedAndCancelGivesNothing) {
    QTemporaryDir dir;
    QString proposed;
    WhenDialogShows([&proposed](QFileDialog& dialog) {
        if (auto* name = dialog.findChild<QLineEdit*>("fileNameEdit")) proposed = name->text();
        dialog.reject();
    });
    EXPECT_TRUE(AskInside(dir.filePath("missing/folder/New file 0.pdf")).isEmpty());
    EXPECT_EQ(proposed, "New file 0.pdf");
}
