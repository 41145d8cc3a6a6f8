#pragma once

#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <functional>

// Runs the dialog's own event loop and acts on it from inside, as a user would.
template <typename Dialog>
int RunModal(Dialog& dialog, std::function<void(Dialog&)> act) {
    QTimer::singleShot(0, &dialog, [&dialog, act] { act(dialog); });
    // A dialog still open after acting would hang the test; close it as rejected instead.
    QTimer::singleShot(5000, &dialog, [&dialog] { dialog.reject(); });
    return dialog.exec();
}
