/*
 * Relays each zoom value reported by the QML unchanged as a signal, with its document.
 */
#include "ToolbarActionHandler.h"

namespace Kestrix::PDF {

ToolbarActionHandler::ToolbarActionHandler(QObject* parent) : QObject(parent) {}

void ToolbarActionHandler::onContentZoomChanged(int value, const QUrl& document) {
    emit ContentScaleChanged(value, document);
}

}  // namespace Kestrix::PDF
