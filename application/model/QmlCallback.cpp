/*
 * Shares one QML function among copies of the callback; the last copy to go triggers
 * DropOnGuiThread, which deletes at once or posts the deletion.
 */
#include "model/QmlCallback.h"

#include <QCoreApplication>
#include <QThread>

#include "jobthreads/GuiRelay.h"

namespace Kestrix::PDF {

namespace {

void DropOnGuiThread(QJSValue* function) {
    QCoreApplication* application = QCoreApplication::instance();
    if (!application || QThread::currentThread() == application->thread())
        delete function;
    else
        GuiRelay(application).Post([function] { delete function; });
}

}  // namespace

QmlCallback::QmlCallback(QJSValue function)
    : m_function(new QJSValue(std::move(function)), DropOnGuiThread) {}

void QmlCallback::operator()(const QJSValue& argument) const {
    // A value that is not a function makes the call do nothing.
    if (m_function->isCallable()) m_function->call({argument});
}

}  // namespace Kestrix::PDF
