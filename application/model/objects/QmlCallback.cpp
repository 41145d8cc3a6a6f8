/*
 * Holds a QML function for later calls and sees to it that, while an application exists, its
 * QJSValue is deleted on the GUI thread.
 */
#include "model/objects/QmlCallback.h"

#include <QCoreApplication>
#include <QThread>

namespace Kestrix::PDF {

namespace {

void DropOnGuiThread(QJSValue* function) {
    QCoreApplication* application = QCoreApplication::instance();
    // With no application there is no event loop to post to, so deletion happens at once.
    if (!application || QThread::currentThread() == application->thread())
        delete function;
    else
        QMetaObject::invokeMethod(
            application, [function] { delete function; }, Qt::QueuedConnection);
}

}  // namespace

QmlCallback::QmlCallback(QJSValue function)
    : m_function(new QJSValue(std::move(function)), DropOnGuiThread) {}

void QmlCallback::operator()(const QJSValue& argument) const {
    if (m_function->isCallable()) m_function->call({argument});
}

}  // namespace Kestrix::PDF
