/*
 * Turns a fresh random UUID into a name, without braces or hyphens.
 */
#include "nameforge/UniqueFileNameGenerator.h"

#include <QUuid>

namespace Kestrix {
namespace PDF {

std::string UniqueFileNameGenerator::Generate() {
    return QUuid::createUuid().toString(QUuid::Id128).toStdString();
}

}  // namespace PDF
}  // namespace Kestrix
