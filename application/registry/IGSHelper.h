#pragma once

#include <kestrix/ioPath.h>

namespace Kestrix::PDF {

// Where the getting-started document's copy in the user's Documents lives, and making it.
class IGSHelper {
public:
    virtual ~IGSHelper() = default;
    virtual bool IsGettingStartedAvailable() const = 0;
    virtual ioPath GetFolderPath() const = 0;
    virtual ioPath GetPathToFile() const = 0;
    virtual bool DoesFileExistsInDocuments() const = 0;
    virtual void CopyGettingStartedToDocuments() = 0;
};

}  // namespace Kestrix::PDF
