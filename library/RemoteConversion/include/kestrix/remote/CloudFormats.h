#pragma once

#include <QString>
#include <QStringList>
#include <map>

namespace Kestrix::PDF::Converter {

// Source extension -> target extensions that the conversion service produces.
std::map<QString, QStringList> CloudSupportedFormats();

// True for the target extensions above. The service's reported extension names
// the local result file, so nothing else is taken from it.
bool IsKnownResultExtension(QString const& ext);

}  // namespace Kestrix::PDF::Converter
