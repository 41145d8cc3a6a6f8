/*
 * Small desktop helpers for widgets, dialog parents and showing folders, built on Qt and the
 * application object.
 */
#include "kestrix/PlatformUtil.h"

#include <glog/logging.h>
#include <kestrix/Application.h>

#include <QDesktopServices>
#include <QUrl>

namespace Kestrix::Util {

StyledPalette::StyledPalette(QWidget* parent) : QWidget(parent) {
    setObjectName("StyledPalette");
}

QWidget* SpontaneousDialog::GetMainWindow() {
    App::Application* app = App::Application::Instance();
    return app ? app->GetMainWindow() : nullptr;
}

void ExploreSingleFile(const ioPath& file) {
    ExploreFile(file.parent(), {file});
}

// Only the folder is opened; the file list is ignored, so nothing is selected in the file manager.
void ExploreFile(const ioPath& folder, const std::vector<ioPath>& /*files*/) {
    // Failure is only logged, as the caller gets no result.
    if (!folder.isDirectory()) {
        LOG(WARNING) << "Cannot show missing folder " << folder.string();
        return;
    }
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(folder.string()))))
        LOG(WARNING) << "No file manager could show " << folder.string();
}

void RemoveMacFocusBorder(QWidget* widget) {
    if (widget) widget->setAttribute(Qt::WA_MacShowFocusRect, false);
}

}  // namespace Kestrix::Util
