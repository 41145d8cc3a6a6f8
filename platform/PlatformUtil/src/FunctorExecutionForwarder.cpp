/*
 * Posts each function to the forwarder's own thread as a queued call.
 */
#include "kestrix/FunctorExecutionForwarder.h"

namespace Kestrix::Util {

FunctorExecutionForwarder::FunctorExecutionForwarder(QObject* parent) : QObject(parent) {}

void FunctorExecutionForwarder::Forward(std::function<void()> function) {
    // Calling an empty std::function would throw.
    if (!function) return;
    QMetaObject::invokeMethod(this, std::move(function), Qt::QueuedConnection);
}

}  // namespace Kestrix::Util
