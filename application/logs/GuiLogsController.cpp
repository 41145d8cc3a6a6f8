/*
 * Logs lines from the QML through VLOG: errors show from verbose level 50, warnings from 51, debug
 * lines from 52.
 */
#include "GuiLogsController.h"

#include <glog/logging.h>

#include "LogStream.h"

namespace Kestrix::PDF::QML {

void GuiLogsController::logError(const QString& text) const { VLOG(50) << QStringView(text); }
void GuiLogsController::logWarning(const QString& text) const { VLOG(51) << QStringView(text); }
void GuiLogsController::logDebug(const QString& text) const { VLOG(52) << QStringView(text); }

}  // namespace Kestrix::PDF::QML
