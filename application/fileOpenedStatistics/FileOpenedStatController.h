#pragma once

#include <memory>

#include "statistics/IFileOpenedTrackable.h"

namespace Kestrix::PDF {
class IPDFProvider;
}

namespace Kestrix::PDF::Statistics {

// Sends "FILE_OPENED" after the document model has opened (or appended) a
// document. The map carries "passwordGiven" instead of the password itself; the
// password never reaches statistics. An opening that stops for a password keeps
// its method for the retry from the password dialog.
class FileOpenedStatController : public IFileOpenedTrackable {
public:
    explicit FileOpenedStatController(const std::shared_ptr<IPDFProvider>& engine);
    ~FileOpenedStatController() override;

    void SetTracker(const Tracking::ApplicationTrackerPtr& tracker) override;
    void TrackFileOpened(const QVariantMap& openingMap) override;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

}  // namespace Kestrix::PDF::Statistics
