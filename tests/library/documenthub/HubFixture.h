#pragma once

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <chrono>
#include <condition_variable>
#include <future>
#include <memory>
#include <mutex>

#include "PdfFixture.h"
#include "SanitizerSlowdown.h"
#include "documenthub/DocumentHub.h"

namespace Folvex::Test {

using Kestrix::PDF::BridgeFuture;
using Kestrix::PDF::DocumentHub;
using Kestrix::PDF::IPageInfoObserver;
using Kestrix::PDF::IPDFProvider;

// Reads a future, failing the test instead of hanging when the hub never answers.
// Takes the hub's futures and those of tasks and promises alike.
template <template <class> class Future, class T>
T Get(Future<T>& future) {
    if (future.wait_for(std::chrono::seconds(60 * kSanitizerSlowdown)) != std::future_status::ready)
        ADD_FAILURE() << "the hub did not answer";
    return future.get();
}
template <template <class> class Future, class T>
T Get(Future<T>&& future) {
    return Get(future);
}

// Blocks the worker inside its first page-image notification until Release(), so that a
// test can queue requests while the worker is known to be in the render step of one pass.
class WorkerGate : public IPageInfoObserver {
public:
    void OnPageInfoExtracted(std::int64_t, std::uint32_t, const Kestrix::PDF::Size&,
                             const Kestrix::PDF::Pdfium::IPage::Rotation&,
                             const Kestrix::PDF::Rect&) override {}
    void OnPageImageRendered(std::int64_t, std::uint32_t, ViewType, const QImage&) override;
    void WaitUntilHeld();
    void Release();

private:
    std::mutex m_lock;
    std::condition_variable m_changed;
    bool m_held = false;
    bool m_released = false;
};

// The error code a save was refused with; 0 when it wrote, ~0 when it failed without one.
unsigned long RefusalOf(BridgeFuture<bool> save);

class HubTest : public ::testing::Test {
protected:
    ~HubTest() override;
    std::string PathOf(const std::string& name) const;
    std::string WritePdf(const std::string& name, const std::vector<FixturePage>& pages) const;
    std::int64_t Open(const std::string& path, const std::string& password = {});
    // A new document of `pages` blank A4 pages.
    std::int64_t NewDocument(int pages);
    // Returns once the worker has run at least two full passes after this call.
    void Barrier();
    // Blocks the worker in the render step of a pass (document `id` needs a page) until
    // m_gate.Release().
    void HoldWorker(std::int64_t id);

    QTemporaryDir m_dir;
    WorkerGate m_gate;
    std::int64_t m_barrierDocument = -1;  // made by the first Barrier()
    std::unique_ptr<DocumentHub> m_hub = std::make_unique<DocumentHub>();
};

}  // namespace Folvex::Test
