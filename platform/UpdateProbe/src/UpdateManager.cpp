/*
 * Answers an update check without looking anything up: the current presenter shows it, then the
 * observers hear that no update is available. The presenter is shared by the whole process.
 */
#include "kestrix/UpdateManager.h"

#include <glog/logging.h>

#include <QCoreApplication>
#include <QMessageBox>

namespace Kestrix::App {

namespace {
void informUser(QWidget* parent, bool silent) {
    if (silent) return;
    QMessageBox::information(
        parent, QCoreApplication::translate("UpdateManager", "Check for updates"),
        QCoreApplication::translate("UpdateManager",
                                    "Updates of Folvex come from your system's package manager."));
}

// Built on first use, so it is ready even for a caller that runs during static initialisation.
UpdateManager::Presenter& presenter() {
    static UpdateManager::Presenter current = informUser;
    return current;
}
}  // namespace

void UpdateManager::CheckForUpdates(QWidget* parent, bool silent,
                                    const std::function<QWidget*()>& /*dialogFactory*/,
                                    const std::vector<IUpdateObserver*>& observers) {
    VLOG(30) << "Update check (" << (silent ? "silent" : "asked by the user") << ")";
    presenter()(parent, silent);
    // Runs once the presenter has returned, with the default one after the user has closed the
    // box.
    for (IUpdateObserver* observer : observers)
        if (observer) observer->OnUpdateCheckFinished(false);
}

void UpdateManager::SetPresenter(Presenter replacement) {
    // Calling an empty std::function throws, so an empty one is never stored.
    presenter() = replacement ? std::move(replacement) : Presenter(informUser);
}

}  // namespace Kestrix::App
