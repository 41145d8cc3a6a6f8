/*
 * Answers from lists read once at construction whether a named control may be shown or used, and
 * passes live controls to a callback that customizes them. The engine is held by a guarded
 * pointer: once it is gone, availability questions answer true and updates do nothing.
 */
#include "CustomizationManagerProxyToQML.h"

#include <glog/logging.h>

#include <QQmlApplicationEngine>
#include <QQuickItem>

namespace Kestrix::PDF::QML {

namespace {

// Controls are searched for only under a root object with this objectName.
const QString kMainWindowName = QStringLiteral("FolvexMainWindow");

// The numbers are part of the QML interface, since callers pass them as plain integers.
enum ControlAvailableType { kVisible = 0, kEnabled = 1 };

}  // namespace

CustomizationManagerProxyToQML::CustomizationManagerProxyToQML(const QString& iniPath,
                                                               CustomizationActions actions,
                                                               QQmlApplicationEngine* engine,
                                                               QObject* parent)
    : QObject(parent), actions_(std::move(actions)), engine_(engine) {
    LoadControlsSettings(iniPath);
}

void CustomizationManagerProxyToQML::LoadControlsSettings(const QString& iniPath) {
    controlLists_ = ReadControlLists(iniPath);
    VLOG(10) << "Customization: " << controlLists_.value("HIDE").size() << " hidden, "
             << controlLists_.value("DISABLE").size() << " disabled controls";
}

// The two lists are independent: a name found only under HIDE is unavailable for type 0 but
// available for type 1.
bool CustomizationManagerProxyToQML::getAvailable(const QString& objectName, int type) const {
    if (!engine_) return true;
    QString listName;
    switch (type) {
        case kVisible:
            listName = QStringLiteral("HIDE");
            break;
        case kEnabled:
            listName = QStringLiteral("DISABLE");
            break;
        default:
            LOG(ERROR) << "Unknown type of objectName control: " << type;
            return true;
    }
    return !controlLists_.value(listName).contains(objectName, Qt::CaseSensitive);
}

QObject* CustomizationManagerProxyToQML::FindTarget(const QString& objectName) const {
    for (QObject* root : engine_->rootObjects()) {
        if (!root || root->objectName() != kMainWindowName) continue;
        // findChild looks at descendants only, so the window itself has to be tested first.
        if (root->objectName() == objectName) return root;
        // A visual item wins over another object of the same name; the second search covers
        // objects that are not items.
        if (auto* item = root->findChild<QQuickItem*>(objectName)) return item;
        return root->findChild<QObject*>(objectName);
    }
    return nullptr;
}

void CustomizationManagerProxyToQML::updateControls(const QString& objectName) {
    if (!engine_) return;
    QObject* target = FindTarget(objectName);
    if (!target) {
        VLOG(10) << "No control named " << objectName.toStdString() << " to customize";
        return;
    }
    // Calling an empty std::function throws, so a callback that was not supplied is skipped.
    if (actions_.applyTo) actions_.applyTo(target);
}

QString CustomizationManagerProxyToQML::getProductNameWithOrgVersioned() const {
    if (!actions_.productNameVersioned) return {};
    return QString::fromStdString(actions_.productNameVersioned());
}

}  // namespace Kestrix::PDF::QML
