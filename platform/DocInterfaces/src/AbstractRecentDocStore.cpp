/*
 * Supplies the construction and destruction shared by stores of recent documents.
 */
#include "kestrix/AbstractRecentDocStore.h"

namespace Kestrix::PDF {

AbstractRecentDocStore::AbstractRecentDocStore(QObject* parent) : QObject(parent) {}

AbstractRecentDocStore::~AbstractRecentDocStore() = default;

}  // namespace Kestrix::PDF
