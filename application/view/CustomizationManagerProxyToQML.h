#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <string>

#include "ControlListsReader.h"

class QQmlApplicationEngine;

namespace Kestrix::PDF::QML {

// What the proxy needs of the framework's customization manager.
struct CustomizationActions {
    std::function<void(QObject*)> applyTo;  // applies the customization to an object
    std::function<std::string()>
        productNameVersioned;  // display name with organisation and version
};

// Answers the QML's questions about hidden and disabled controls ("customizationManager").
class CustomizationManagerProxyToQML : public QObject {
    Q_OBJECT
public:
    CustomizationManagerProxyToQML(const QString& iniPath, CustomizationActions actions,
                                   QQmlApplicationEngine* engine, QObject* parent = nullptr);

    // type: 0 asks whether the control is visible, 1 whether it is enabled.
    Q_INVOKABLE bool getAvailable(const QString& objectName, int type) const;
    Q_INVOKABLE void updateControls(const QString& objectName);
    Q_INVOKABLE QString getProductNameWithOrgVersioned() const;

private:
    void LoadControlsSettings(const QString& iniPath);
    QObject* FindTarget(const QString& objectName) const;

    CustomizationActions actions_;
    QPointer<QQmlApplicationEngine> engine_;
    ControlLists controlLists_;
};

}  // namespace Kestrix::PDF::QML
