#pragma once

#include <QObject>

namespace Kestrix::PDF::Util {

// Base of storage objects that announce changes of the value they hold.
class QtNotifier : public QObject {
    Q_OBJECT
public:
    explicit QtNotifier(QObject* parent = nullptr);
    ~QtNotifier() override;

signals:
    void DataChanged();
};

}  // namespace Kestrix::PDF::Util
