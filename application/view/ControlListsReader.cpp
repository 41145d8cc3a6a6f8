/*
 * Collects control names from an INI file into one list per kind of restriction. Both lists are
 * put into the result first, so they are present even when the file is not readable.
 */
#include "ControlListsReader.h"

#include <glog/logging.h>

#include <QFileInfo>
#include <QRegularExpression>
#include <QSettings>

namespace Kestrix::PDF::QML {

namespace {

const QString kControlMarker = QStringLiteral("_CONTROL");
const QStringList kListNames = {QStringLiteral("HIDE"), QStringLiteral("DISABLE")};

// QSettings turns a value with commas into a string list; join it back so no name is lost.
QString ValueAsText(const QVariant& value) {
    if (value.type() == QVariant::StringList) return value.toStringList().join(QLatin1Char(' '));
    return value.toString();
}

}  // namespace

ControlLists ReadControlLists(const QString& iniPath) {
    ControlLists lists;
    for (const QString& name : kListNames) lists.insert(name, {});
    if (!QFileInfo(iniPath).isReadable()) {
        VLOG(10) << "No customization file at " << iniPath.toStdString();
        return lists;
    }
    QSettings ini(iniPath, QSettings::IniFormat);
    static const QRegularExpression whiteSpace(QStringLiteral("\\s+"));
    // A key takes part if it has the marker, and feeds each list whose name plus underscore occurs
    // in it: "HIDE_CONTROL_1" with the value "a b" adds a and b to HIDE. Names repeated under
    // several keys stay repeated.
    for (const QString& key : ini.allKeys()) {
        if (!key.contains(kControlMarker)) continue;
        const QString value = ValueAsText(ini.value(key));
        for (const QString& name : kListNames) {
            if (!key.contains(name + QLatin1Char('_'))) continue;
            lists[name] += value.split(whiteSpace, Qt::SkipEmptyParts);
        }
    }
    return lists;
}

}  // namespace Kestrix::PDF::QML
