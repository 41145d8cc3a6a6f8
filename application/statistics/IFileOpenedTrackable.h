#pragma once

#include <QVariantMap>

#include "tracking/IStatisticProvider.h"

namespace Kestrix::PDF::Statistics {

// Reports an opened or appended file; `openingMap` is the opening map of the document model
// ("url", "documentId", "method", "openedTabs"). Maps of failed openings are ignored.
class IFileOpenedTrackable : public IStatisticProvider {
public:
    virtual void TrackFileOpened(const QVariantMap& openingMap) = 0;
};

}  // namespace Kestrix::PDF::Statistics
