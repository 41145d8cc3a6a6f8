#pragma once

#include <memory>

#include "IGSHelper.h"

namespace Kestrix::PDF {

class ResourceHelper;

namespace Default {

// Keeps the getting-started document in a folder of its own under the user's Documents,
// copied from the shipped resource of the interface language's file name.
class GettingStartedWorker : public IGSHelper {
public:
    explicit GettingStartedWorker(const std::shared_ptr<ResourceHelper>& resources);

    bool IsGettingStartedAvailable() const override;
    ioPath GetFolderPath() const override;
    ioPath GetPathToFile() const override;
    bool DoesFileExistsInDocuments() const override;
    // Never replaces an existing copy; failures end in the log only.
    void CopyGettingStartedToDocuments() override;

private:
    std::shared_ptr<ResourceHelper> m_resources;
};

}  // namespace Default

namespace Stub {

// The feature switched off: nothing is available, found or copied.
class GettingStartedWorker : public IGSHelper {
public:
    explicit GettingStartedWorker(const std::shared_ptr<ResourceHelper>& resources);

    bool IsGettingStartedAvailable() const override { return false; }
    ioPath GetFolderPath() const override { return {}; }
    ioPath GetPathToFile() const override { return {}; }
    bool DoesFileExistsInDocuments() const override { return false; }
    void CopyGettingStartedToDocuments() override {}
};

}  // namespace Stub

}  // namespace Kestrix::PDF
