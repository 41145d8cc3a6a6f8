#pragma once

#include <gtest/gtest.h>

#include <QImage>
#include <QTemporaryDir>
#include <chrono>
#include <future>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "PdfFixture.h"
#include "RecordingTracker.h"
#include "documenthub/DocumentHub.h"

namespace Folvex::Test {

template <class T>
T Wait(Kestrix::PDF::BridgeFuture<T>&& future) {
    if (future.wait_for(std::chrono::seconds(60)) != std::future_status::ready)
        ADD_FAILURE() << "the document hub did not answer";
    return future.get();
}

// Documents written by the test and opened in the real document hub.
class HubDocuments {
public:
    // Pages of the given sizes in points, each filled with a blue box for pixel probes.
    std::int64_t Open(const std::vector<std::pair<double, double>>& sizes);
    // Quarter turns of a page as the hub reports them now.
    int Rotation(std::int64_t id, std::uint32_t page);

    std::shared_ptr<Kestrix::PDF::DocumentHub> hub = std::make_shared<Kestrix::PDF::DocumentHub>();

private:
    QTemporaryDir m_dir;
    int m_files = 0;
};

}  // namespace Folvex::Test
