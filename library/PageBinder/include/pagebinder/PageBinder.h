#pragma once

#include <memory>

#include "diskaccess/IFileSystem.h"
#include "documenthub/IPDFProvider.h"
#include "nameforge/IFileNameGenerator.h"
#include "pagebinder/IMergeWorker.h"

namespace Kestrix {
namespace PDF {
namespace Service {

// Merges synchronously through the document engine, blocking the caller until the merged
// document is saved. Keeps no state between calls.
class PageBinder : public IMergeWorker {
public:
    // Throws std::logic_error for a null service.
    PageBinder(std::shared_ptr<IFileSystem> fileSystem, std::shared_ptr<IPDFProvider> provider,
               std::shared_ptr<IFileNameGenerator> fileNameGenerator);
    ~PageBinder() override;

    Result MegrgeDocs(Task const& task) override;

private:
    class Impl;
    std::unique_ptr<Impl> m_impl;
};

}  // namespace Service
}  // namespace PDF
}  // namespace Kestrix
