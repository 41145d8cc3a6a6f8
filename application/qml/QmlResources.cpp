#include "QmlResources.h"

#include <QtGlobal>

// Q_INIT_RESOURCE declares functions, so it must be used outside any namespace.
static void InitFolvexResources() {
    Q_INIT_RESOURCE(folvexqml);
    Q_INIT_RESOURCE(folvexres);
    Q_INIT_RESOURCE(folvextranslations);
}

namespace Kestrix::PDF::QML {

void InitQmlResources() {
    static const bool initialised = (InitFolvexResources(), true);
    Q_UNUSED(initialised);
}

}  // namespace Kestrix::PDF::QML
