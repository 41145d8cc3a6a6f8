#pragma once

#include <QObject>
#include <QString>

namespace Kestrix::PDF::QML {

// Lines from the QML, written to the program's log at their own verbose levels.
class GuiLogsController : public QObject {
    Q_OBJECT
public:
    explicit GuiLogsController(QObject* parent = nullptr) : QObject(parent) {}

    Q_INVOKABLE void logError(const QString& text) const;
    Q_INVOKABLE void logWarning(const QString& text) const;
    Q_INVOKABLE void logDebug(const QString& text) const;
};

}  // namespace Kestrix::PDF::QML
