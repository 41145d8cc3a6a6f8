#include "ToolbarActionHandler.h"

namespace Kestrix::PDF {

ToolbarActionHandler::ToolbarActionHandler(QObject* parent) : QObject(parent) {}

void ToolbarActionHandler::onContentZoomChanged(int value) {
    emit ContentScaleChanged(value);
}

}  // namespace Kestrix::PDF
