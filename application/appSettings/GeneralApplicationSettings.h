#pragma once

#include <QObject>

namespace Kestrix::PDF::Settings {

// Whether the prompt to make the program the default PDF application is hidden.
class GeneralApplicationSettings : public QObject {
    Q_OBJECT
public:
    explicit GeneralApplicationSettings(QObject* parent = nullptr);

    Q_INVOKABLE int getHideSetDefaultAppDialog() const { return m_hideSetDefaultAppDialog ? 1 : 0; }
    Q_INVOKABLE void setHideSetDefaultAppDialog(bool set);
    void SaveSettings();

private:
    bool m_hideSetDefaultAppDialog = false;
};

}  // namespace Kestrix::PDF::Settings
