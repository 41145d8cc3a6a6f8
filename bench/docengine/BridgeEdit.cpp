/*
 * Drives one document through the hub synchronously: each request that answers with a future is
 * waited for before the method returns. Lifting asks the hub for the run at a point, gives the
 * result to a text object, and runs that object's write step as a document task through Run.
 */
#include "BridgeEdit.h"

#include <stdexcept>

#include "RunEditing.h"
#include "model/LiftedTextObject.h"

namespace Kestrix::PDF::Pdfium::Bench {

BridgeEdit::BridgeEdit(const std::string& file)
    : m_id(m_hub.OpenDocument(Kestrix::ioPath(file), "").get().documentId) {
    // Throwing here skips the destructor, so no close is requested for an id of -1.
    if (m_id == -1) throw std::runtime_error("cannot open " + file);
}

BridgeEdit::~BridgeEdit() {
    m_hub.CloseDoument(m_id).get();
}

void BridgeEdit::Run(std::function<void(std::shared_ptr<IDocument>&)> work) {
    IPDFProvider::DocumentTask task(std::move(work));
    // The future has to be taken before the task is moved into the hub. Waiting on it below lets
    // callers capture their locals by reference.
    std::future<void> done = task.get_future();
    m_hub.ExecuteWithDocument(m_id, std::move(task));
    done.get();
}

int BridgeEdit::PageCount() {
    return m_hub.GetPageCount(m_id);
}

std::vector<std::pair<double, double>> BridgeEdit::RunStarts(std::uint32_t page) {
    std::vector<std::pair<double, double>> starts;
    Run([&](std::shared_ptr<IDocument>& document) {
        starts = Test::RunStarts(*document->GetPage(page));
    });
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
    // The page model's text object, edited as the text box edits it, writes itself back in a
    // document task as the model's writing of changes runs it.
    const auto object = LiftedTextObject(lifted);
    if (edit) object->SetText(QString::fromStdU16String(edit(lifted.text)));
    const PageObject::WriteStep step = object->PrepareWrite();
    // An empty step means there is nothing to write and counts as success; otherwise the step's
    // own answer decides. FinishWrite is reached only after success.
    bool written = !step;
    if (step) Run([&](std::shared_ptr<IDocument>& document) { written = step(document, page); });
    if (!written) throw std::runtime_error("the write-back failed");
    object->FinishWrite();
    return lifted.text;
}

void BridgeEdit::UndoLastHiding(std::uint32_t page) {
    Run([&](std::shared_ptr<IDocument>& document) { document->GetPage(page)->UndoLastHiding(); });
}

bool BridgeEdit::SaveAs(const std::string& path) {
    return m_hub.SaveDocumentAs(m_id, Kestrix::ioPath(path)).get();
}

}  // namespace Kestrix::PDF::Pdfium::Bench
