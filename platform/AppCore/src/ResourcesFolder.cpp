/*
 * Finds the resources folder from an environment variable or the executable's place and returns it
 * as a normalized absolute path.
 */
#include "kestrix/ResourcesFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace Kestrix::App {

ioPath GetPathToResources() {
    QString folder = qEnvironmentVariable("FOLVEX_RESOURCES_DIR");
    if (folder.isEmpty()) {
        const QString appDir = QCoreApplication::instance() ? QCoreApplication::applicationDirPath()
                                                            : QDir::currentPath();
        folder = appDir + QStringLiteral("/../share/folvex");
    }
    // Collapses the "..": "/opt/app/bin/../share/folvex" becomes "/opt/app/share/folvex". The
    // folder need not exist for this.
    return ioPath(QDir::cleanPath(QFileInfo(folder).absoluteFilePath()).toStdString());
}

}  // namespace Kestrix::App
