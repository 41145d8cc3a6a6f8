/*
 * Sets a Qt attribute that takes effect while the application object is constructed.
 */
#include "kestrix/HighDpi.h"

#include <QCoreApplication>

namespace Kestrix::App {

void HighDpiFix() {
    QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling, true);
}

}  // namespace Kestrix::App
