#pragma once

#include <QJSValue>
#include <memory>

namespace Kestrix::PDF {

// A function handed over from QML that the engine worker may carry, copy and drop along with
// the work that answers it. A QJSValue itself may be copied and destroyed only on its engine's
// thread: here it is shared and, dropped elsewhere, destroyed on the GUI thread. Calling it is
// for the GUI thread only.
class QmlCallback {
public:
    explicit QmlCallback(QJSValue function);
    void operator()(const QJSValue& argument) const;

private:
    std::shared_ptr<QJSValue> m_function;
};

}  // namespace Kestrix::PDF
