#pragma once

#include <QString>

namespace Kestrix {
namespace PDF {
namespace Converter {

// The text after the last "." of the path's file name; empty when it has none.
QString SuffixOf(const QString& path);

}  // namespace Converter
}  // namespace PDF
}  // namespace Kestrix
