/*
 * Gives the hub tests their files, documents and control over the worker's timing. Most helpers
 * send a request to the hub and wait for its answer, so the next step of a test finds it done. The
 * gate is an observer that stops the worker inside a notification, under one lock and one
 * condition that both threads share.
 */
#include "HubFixture.h"

#include "docengine/EngineError.h"
#include "kestrix/Exception.h"

namespace Folvex::Test {

void WorkerGate::OnPageImageRendered(std::int64_t, std::uint32_t, ViewType, const QImage&) {
    std::unique_lock<std::mutex> guard(m_lock);
    // Only the first image blocks. The flag is never cleared, so a gate holds once in its life,
    // and a Release() that came earlier lets even that image pass.
    if (m_held) return;
    m_held = true;
    m_changed.notify_all();
    m_changed.wait(guard, [this] { return m_released; });
}

void WorkerGate::WaitUntilHeld() {
    std::unique_lock<std::mutex> guard(m_lock);
    m_changed.wait(guard, [this] { return m_held; });
}

void WorkerGate::Release() {
    std::lock_guard<std::mutex> guard(m_lock);
    m_released = true;
    m_changed.notify_all();
}

unsigned long RefusalOf(BridgeFuture<bool> save) {
    try {
        // Exceptions of other types, such as a broken promise, pass through to the test.
        return Get(save) ? 0 : ~0ul;
    } catch (const Kestrix::Exception& error) {
        return Kestrix::PDF::Pdfium::GetErrorCode(error);
    }
}

std::string HubTest::PathOf(const std::string& name) const {
    return m_dir.filePath(QString::fromStdString(name)).toStdString();
}

std::string HubTest::WritePdf(const std::string& name,
                              const std::vector<FixturePage>& pages) const {
    const std::string path = PathOf(name);
    EXPECT_TRUE(WriteFile(path, BuildPdf(pages)));
    return path;
}

std::int64_t HubTest::Open(const std::string& path, const std::string& password) {
    const IPDFProvider::OpenDocInfo info = Get(m_hub->OpenDocument(path, password));
    EXPECT_GE(info.documentId, 0) << path;
    return info.documentId;
}

std::int64_t HubTest::NewDocument(int pages) {
    const std::int64_t id = Get(m_hub->CreateDocument()).documentId;
    for (int i = 0; i < pages; ++i) Get(m_hub->AddBlankPage(id, i, 595, 842));
    return id;
}

// A search takes one step per pass, at its end: a one-page search started once the last has
// answered answers in a later pass. Four such answers lie beyond two whole passes.
void HubTest::Barrier() {
    if (m_barrierDocument < 0) m_barrierDocument = NewDocument(1);
    for (int pass = 0; pass < 4; ++pass) {
        // The callback shares ownership of the promise, so it stays alive for as long as the hub
        // keeps the callback.
        auto stepped = std::make_shared<std::promise<void>>();
        std::future<void> done = stepped->get_future();
        const std::int64_t search = m_hub->SearchInDocument(
            m_barrierDocument, 0, u"x",
            [stepped](std::uint32_t, const std::vector<Kestrix::PDF::SearchResultInfo>&,
                      const std::shared_ptr<Kestrix::PDF::Pdfium::ITextObject>&) {
                stepped->set_value();
            });
        Get(done);
        m_hub->StopSearch(search);
    }
}

void HubTest::HoldWorker(std::int64_t id) {
    // The gate is registered before the image is requested; otherwise the image could be done
    // before anyone listens, and the wait below would not end.
    m_hub->RegisterEventHandler(&m_gate);
    m_hub->GeneratePageImageAsync(id, 0, 4, 4, IPageInfoObserver::ThumbnailView);
    m_gate.WaitUntilHeld();
}

HubTest::~HubTest() {
    // The release comes first: a worker still held in the gate could not finish while the hub is
    // being destroyed.
    m_gate.Release();
    m_hub.reset();
}

}  // namespace Folvex::Test
