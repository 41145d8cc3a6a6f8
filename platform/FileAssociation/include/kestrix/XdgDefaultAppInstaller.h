#pragma once

#include <QString>
#include <QStringList>

#include "kestrix/DefaultAppInstaller.h"

namespace Kestrix::PDF::DefaultApp {

// The freedesktop.org way: the association "application/pdf=folvex.desktop" in the user's
// "mimeapps.list", set with `xdg-mime` (run directly, never through a shell) or written there.
class XdgDefaultAppInstaller : public IDefaultAppInstaller {
public:
    static constexpr const char* DESKTOP_FILE = "folvex.desktop";
    static constexpr const char* PDF_TYPE = "application/pdf";

    // Folders as the XDG variables give them; `xdgMime` is the tool's name or path.
    XdgDefaultAppInstaller(QString configHome, QString dataHome, QStringList dataDirs,
                           QString xdgMime = "xdg-mime");

    bool IsSupported() const override;
    bool IsDefault() const override;
    bool RegisterWithDesktopTool() override;
    bool RegisterInAssociationFile() override;
    bool CompleteRegistration() override { return IsDefault(); }

    QString AssociationFile() const { return m_configHome + "/mimeapps.list"; }

private:
    QString m_configHome;
    QString m_dataHome;
    QStringList m_dataDirs;
    QString m_xdgMime;
};

}  // namespace Kestrix::PDF::DefaultApp
