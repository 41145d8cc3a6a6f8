#include "HubFixture.h"

namespace Folvex::Test {

void WorkerGate::OnPageImageRendered(std::int64_t, std::uint32_t, ViewType, const QImage&) {
    std::unique_lock<std::mutex> guard(m_lock);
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

void HubTest::Barrier() {
    for (int pass = 0; pass < 2; ++pass) {
        std::packaged_task<void(std::shared_ptr<Kestrix::PDF::Pdfium::IDocument>&)> noop(
            [](std::shared_ptr<Kestrix::PDF::Pdfium::IDocument>&) {});
        std::future<void> done = noop.get_future();
        m_hub->ExecuteWithDocument(-1, std::move(noop));
        Get(done);
    }
}

void HubTest::HoldWorker(std::int64_t id) {
    m_hub->RegisterEventHandler(&m_gate);
    m_hub->GeneratePageImageAsync(id, 0, 4, 4, IPageInfoObserver::ThumbnailView);
    m_gate.WaitUntilHeld();
}

HubTest::~HubTest() {
    m_gate.Release();
    m_hub.reset();
}

}  // namespace Folvex::Test
