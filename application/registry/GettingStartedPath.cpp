/*
 * Compares the path's text with the helper's folder; a null or unavailable helper answers false
 * before the folder is asked for.
 */
#include "GettingStartedPath.h"

#include "IGSHelper.h"

namespace Kestrix::PDF {

bool IsGettingStartedPath(const IGSHelper* gettingStarted, const QString& path) {
    if (!gettingStarted || !gettingStarted->IsGettingStartedAvailable()) return false;
    const QString folder = QString::fromStdString(gettingStarted->GetFolderPath().string());
    return path.contains(folder, Qt::CaseSensitive);
}

}  // namespace Kestrix::PDF
