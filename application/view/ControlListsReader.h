#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

namespace Kestrix::PDF::QML {

// Object names of QML controls that a distributor hides or disables, keyed by list name
// ("HIDE", "DISABLE"), read from the INI keys that contain "_CONTROL".
using ControlLists = QMap<QString, QStringList>;

// Reads the control lists from an INI file; a missing or unreadable file gives empty lists.
ControlLists ReadControlLists(const QString& iniPath);

}  // namespace Kestrix::PDF::QML
