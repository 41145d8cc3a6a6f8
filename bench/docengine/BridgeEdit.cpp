#include "BridgeEdit.h"

#include <stdexcept>

#include "RunEditing.h"

namespace Kestrix::PDF::Pdfium::Bench {

BridgeEdit::BridgeEdit(const std::string& file)
    : m_id(m_hub.OpenDocument(Kestrix::ioPath(file), "").get().documentId) {
    if (m_id == -1) throw std::runtime_error("cannot open " + file);
}

BridgeEdit::~BridgeEdit() {
    m_hub.CloseDoument(m_id).get();
}

void BridgeEdit::Run(std::function<void(IDocument&)> work) {
    IPDFProvider::DocumentTask task(
        [&work](std::shared_ptr<IDocument>& document) { work(*document); });
    std::future<void> done = task.get_future();
    m_hub.ExecuteWithDocument(m_id, std::move(task));
    done.get();
}

int BridgeEdit::PageCount() {
    return m_hub.GetPageCount(m_id);
}

std::vector<std::pair<double, double>> BridgeEdit::RunStarts(std::uint32_t page) {
    std::vector<std::pair<double, double>> starts;
    Run([&](IDocument& document) { starts = Test::RunStarts(*document.GetPage(page)); });
    return starts;
}

std::optional<std::u16string> BridgeEdit::LiftAndWriteBack(std::uint32_t page, double x, double y,
                                                           const Edit& edit) {
    const IPDFProvider::LiftedObjectInfo lifted =
        m_hub.LiftObject(m_id, page, x, y, IPageObject::Text).get();
    if (lifted.refused != IPDFProvider::LiftedObjectInfo::Refusal::None)
        throw std::runtime_error("the lift was refused");
    if (lifted.failed) throw std::runtime_error("the lift failed");
    if (lifted.metadataId == -1) return std::nullopt;
    const std::u16string text = edit ? edit(lifted.text) : lifted.text;
    Run([&](IDocument& document) {
        Test::WriteLiftedText(document, *document.GetPage(page), text, *lifted.font,
                              lifted.fontSize, lifted.color, lifted.matrix, lifted.metadataId);
    });
    return lifted.text;
}

void BridgeEdit::UndoLastHiding(std::uint32_t page) {
    Run([&](IDocument& document) { document.GetPage(page)->UndoLastHiding(); });
}

bool BridgeEdit::SaveAs(const std::string& path) {
    return m_hub.SaveDocumentAs(m_id, Kestrix::ioPath(path)).get();
}

}  // namespace Kestrix::PDF::Pdfium::Bench
