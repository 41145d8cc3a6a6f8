#pragma once

#include <QString>

namespace Kestrix::PDF {

class IGSHelper;

// Whether path lies in the getting-started document's folder; never when there is none.
bool IsGettingStartedPath(const IGSHelper* gettingStarted, const QString& path);

}  // namespace Kestrix::PDF
