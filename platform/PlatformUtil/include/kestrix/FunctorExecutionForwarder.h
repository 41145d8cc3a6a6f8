#pragma once

#include <QObject>
#include <functional>

namespace Kestrix::Util {

// Runs functions handed from any thread later, in the order handed, on the thread the
// forwarder was made on. Functions not yet run when the forwarder is destroyed are dropped.
class FunctorExecutionForwarder : public QObject {
    Q_OBJECT
public:
    explicit FunctorExecutionForwarder(QObject* parent = nullptr);

    void Forward(std::function<void()> function);
};

}  // namespace Kestrix::Util
