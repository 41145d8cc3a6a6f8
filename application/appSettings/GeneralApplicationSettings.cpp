/*
 * Keeps one yes/no choice for QML, read from the general store at construction and written back on
 * every change. Without a store the choice lasts only as long as the object.
 */
#include "GeneralApplicationSettings.h"

#include <glog/logging.h>

#include "QmlTypeRegistrar.h"
#include "RunningStores.h"

namespace Kestrix::PDF::Settings {

namespace {
const std::string HIDE_DEFAULT_APP_DIALOG_KEY = "hideRestoreAssociationDialog";

// QML knows the type as CommonApplicationSettings, not by its C++ name, so QML code depends on
// this string.
const bool registered = (QML::QmlTypeRegistrar::GetInstance()
                             .AddClass<GeneralApplicationSettings>("CommonApplicationSettings")
                             .SetUri("kestrix.qmlsettings"),
                         true);
}  // namespace

GeneralApplicationSettings::GeneralApplicationSettings(QObject* parent) : QObject(parent) {
    // With no store or no saved value the flag stays false, so the prompt is not hidden.
    if (const auto store = GeneralStore())
        m_hideSetDefaultAppDialog = store->GetBool(HIDE_DEFAULT_APP_DIALOG_KEY, false);
}

void GeneralApplicationSettings::setHideSetDefaultAppDialog(bool set) {
    m_hideSetDefaultAppDialog = set;
    SaveSettings();
}

void GeneralApplicationSettings::SaveSettings() {
    if (const auto store = GeneralStore())
        store->SetBool(HIDE_DEFAULT_APP_DIALOG_KEY, m_hideSetDefaultAppDialog);
    else
        LOG(ERROR) << "No settings store: the default-application prompt choice is not saved";
}

}  // namespace Kestrix::PDF::Settings
