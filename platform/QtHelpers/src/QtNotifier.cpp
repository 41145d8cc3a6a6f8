/*
 * Supplies the construction and destruction of the change-announcing base.
 */
#include "qthelpers/QtNotifier.h"

namespace Kestrix::PDF::Util {

QtNotifier::QtNotifier(QObject* parent) : QObject(parent) {}

QtNotifier::~QtNotifier() = default;

}  // namespace Kestrix::PDF::Util
