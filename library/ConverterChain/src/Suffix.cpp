#include "Suffix.h"

#include <QFileInfo>

namespace Kestrix {
namespace PDF {
namespace Converter {

QString SuffixOf(const QString& path) {
    return QFileInfo(path).suffix();
}

}  // namespace Converter
}  // namespace PDF
}  // namespace Kestrix
