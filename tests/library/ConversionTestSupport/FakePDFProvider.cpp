/*
 * Keeps PDF documents in memory as page sizes, so code that opens, merges, renders and saves can
 * run without a PDF engine. Opening copies an entry of `files` into `m_documents` under a new id;
 * later calls work on that copy, and saving copies its pages back into `files` and puts a
 * placeholder on disk. Work is done before a call returns, so the futures only carry finished
 * results. Calls outside this set throw, apart from ExecuteWithDocument.
 */
#include "FakePDFProvider.h"

#include <QFile>
#include <stdexcept>

namespace Kestrix::PDF::Testing {
namespace {

template <class T>
BridgeFuture<T> Ready(T value) {
    return ReadyFuture(std::move(value));
}

BridgeFuture<void> Done() {
    return ReadyFuture();
}

// Being [[noreturn]] lets the overrides with a result end in this call without a return statement.
// The exception makes an unexpected call show up at once instead of passing with a made-up answer.
[[noreturn]] void Unused() {
    throw std::logic_error("not used by the code under test");
}

}  // namespace

// Registering a path again replaces its old entry, and countFails goes back to false. A test that
// wants the count to fail sets the flag in `files` after this call.
void FakePDFProvider::AddFile(const std::string& path, std::vector<Size> pages,
                              std::string password) {
    files[path] = File{std::move(pages), std::move(password)};
    QFile file(QString::fromStdString(path));
    // The placeholder is there for code that looks at the disk; this class never reads it back and
    // opens by the entry in `files`.
    if (file.open(QIODevice::WriteOnly)) file.write("%PDF-fake\n");
}

// Shared by both save calls. The entry in `files` changes only after the disk write has worked, so
// a refused save leaves the earlier entry as it was.
bool FakePDFProvider::Write(const std::string& path, const Document& document) {
    if (unsavable.count(path)) return false;
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::WriteOnly) || file.write("%PDF-fake\n") < 0) return false;
    // The password is not carried over: a document opened with "pw" and then saved can be reopened
    // only with an empty password.
    files[path] = File{document.pages, {}};
    return true;
}

BridgeFuture<IPDFProvider::OpenDocInfo> FakePDFProvider::CreateDocument() {
    m_documents[m_nextId] = Document{};
    // The document was stored under the same number just above; the increment comes after the id
    // is taken. Ids start at 0 and are not reused after closing.
    return Ready(OpenDocInfo{m_nextId++, false});
}

// An unknown path gives id -1 with false, a password mismatch gives -1 with true. The comparison
// is exact, so a password given for an unprotected file counts as a mismatch too.
BridgeFuture<IPDFProvider::OpenDocInfo> FakePDFProvider::OpenDocument(const ioPath& path,
                                                                      const std::string& password) {
    // Recorded before the lookup, so attempts that fail are listed as well.
    if (!password.empty()) openedWithPassword.push_back(path.string());
    const auto found = files.find(path.string());
    if (found == files.end()) return Ready(OpenDocInfo{-1, false});
    if (found->second.password != password) return Ready(OpenDocInfo{-1, true});
    // The page list is copied, so two openings of one path have separate ids and pages, and
    // imports reach `files` only through a save.
    m_documents[m_nextId] = Document{path.string(), found->second.pages, found->second.countFails};
    return Ready(OpenDocInfo{m_nextId++, false});
}

int FakePDFProvider::GetPageCount(const std::int64_t& id) {
    // at() throws std::out_of_range for an id that is not open, which exposes use after closing.
    const Document& document = m_documents.at(id);
    return document.countFails ? -1 : static_cast<int>(document.pages.size());
}

BridgeFuture<IPDFProvider::PageInfo> FakePDFProvider::GetPageInfo(const std::int64_t& id,
                                                                  std::uint32_t page) {
    PageInfo info;
    // Pages count from 0; an index equal to the page count throws.
    info.size = m_documents.at(id).pages.at(page);
    return Ready(info);
}

BridgeFuture<QImage> FakePDFProvider::GeneratePageImage(const std::int64_t& id, std::uint32_t page,
                                                        int width, int height) {
    // The result is dropped on purpose: the lookup is here to throw for an id that is not open.
    m_documents.at(id);
    renderedSizes.emplace_back(width, height);
    // Comes after the recording, so a request that fails still appears in renderedSizes.
    if (nullImagePages.count(page)) return Ready(QImage());
    // Huge requests are only recorded; a small image stands in for them.
    const bool huge = qint64(width) * height > 16 * 1024 * 1024;
    QImage image(huge ? QSize(1, 1) : QSize(width, height), QImage::Format_RGB32);
    image.fill(Qt::white);
    return Ready(image);
}

BridgeFuture<void> FakePDFProvider::ImportAllPages(const std::int64_t& sourceId,
                                                   const std::int64_t& destinationId, int index) {
    // A copy, because source and destination may be the same document, and a vector must not
    // insert a range of its own elements.
    const std::vector<Size> pages = m_documents.at(sourceId).pages;
    std::vector<Size>& target = m_documents.at(destinationId).pages;
    // The pages go in before position `index`, in order: X and Y put at 1 into A, B give A, X, Y,
    // B. The index must lie between 0 and the target's page count. When imports are dropped the
    // call still completes normally, so only the page count gives it away.
    if (!dropImportedPages) target.insert(target.begin() + index, pages.begin(), pages.end());
    return Done();
}

BridgeFuture<bool> FakePDFProvider::SaveDocument(const std::int64_t& id) {
    const Document& document = m_documents.at(id);
    // A created document has no path until SaveDocumentAs succeeds, so saving it here gives false.
    return Ready(!document.path.empty() && Write(document.path, document));
}

BridgeFuture<bool> FakePDFProvider::SaveDocumentAs(const std::int64_t& id, const ioPath& path) {
    const auto found = m_documents.find(id);
    // Unlike SaveDocument, an id that is not open gives false instead of an exception.
    if (found == m_documents.end() || !Write(path.string(), found->second)) return Ready(false);
    // Set only after a successful write, so a failed save keeps the old path. Later SaveDocument
    // calls go to the new one.
    found->second.path = path.string();
    return Ready(true);
}

ioPath FakePDFProvider::GetDocumentPath(const std::int64_t& id) {
    return ioPath(m_documents.at(id).path);
}

BridgeFuture<void> FakePDFProvider::CloseDoument(const std::int64_t& id) {
    // Closing drops unsaved pages. An id that is not open is ignored, so closing twice does no
    // harm.
    m_documents.erase(id);
    return Done();
}

void FakePDFProvider::RegisterEventHandler(IPageInfoObserver*) {
    Unused();
}
void FakePDFProvider::UnregisterEventHandler(IPageInfoObserver*) {
    Unused();
}
void FakePDFProvider::SetCallbackOnFormChange(const std::int64_t&, const FormChangeCallback&) {
    Unused();
}
void FakePDFProvider::GetPageInfoAsync(const std::int64_t&, std::uint32_t, ViewType) {
    Unused();
}
void FakePDFProvider::GeneratePageImageAsync(const std::int64_t&, std::uint32_t, int, int,
                                             ViewType) {
    Unused();
}
void FakePDFProvider::CancelAsyncTasks(const std::int64_t&, std::uint32_t, ViewType) {
    Unused();
}
BridgeFuture<QImage> FakePDFProvider::GeneratePageImage(const std::int64_t&, std::uint32_t, int,
                                                        int, ViewType) {
    Unused();
}
BridgeFuture<Rect> FakePDFProvider::GetPageObjectBounds(const std::int64_t&, std::uint32_t, int,
                                                        int, int) {
    Unused();
}
BridgeFuture<IPDFProvider::LiftedObjectInfo> FakePDFProvider::LiftObject(const std::int64_t&,
                                                                         std::uint32_t, double,
                                                                         double, int) {
    Unused();
}
BridgeFuture<std::shared_ptr<Pdfium::ITextObject>> FakePDFProvider::GetPageTextObject(
    const std::int64_t&, std::uint32_t) {
    Unused();
}
BridgeFuture<void> FakePDFProvider::RotatePage(const std::int64_t&, std::uint32_t, PageRotation) {
    Unused();
}
// Like the engine for a document it does not hold: the task gets no document.
void FakePDFProvider::ExecuteWithDocument(const std::int64_t&, DocumentTask&& task) {
    // The task runs before this call returns and gets a null document whatever the id, even for
    // one that is open here.
    std::shared_ptr<Pdfium::IDocument> none;
    task(none);
}
void FakePDFProvider::DrawWithDocument(const std::int64_t&, DrawingTask) {
    Unused();
}
BridgeFuture<void> FakePDFProvider::MovePages(const std::int64_t&, const PageList&, std::uint32_t) {
    Unused();
}
BridgeFuture<void> FakePDFProvider::ImportPages(const std::int64_t&, const std::int64_t&,
                                                const PageList&, int) {
    Unused();
}
BridgeFuture<bool> FakePDFProvider::ExportPagesTo(const std::int64_t&, const PageList&,
                                                  const ioPath&) {
    Unused();
}
BridgeFuture<bool> FakePDFProvider::IsInsideLinkArea(const std::int64_t&, std::uint32_t, int, int) {
    Unused();
}
BridgeFuture<void> FakePDFProvider::DeletePages(const std::int64_t&, const PageList&) {
    Unused();
}
BridgeFuture<void> FakePDFProvider::AddBlankPage(const std::int64_t&, std::uint32_t, int, int) {
    Unused();
}
bool FakePDFProvider::IsProtected(const std::int64_t&) {
    Unused();
}
bool FakePDFProvider::IsEditContentProtected(const std::int64_t&) {
    Unused();
}
bool FakePDFProvider::IsEditPagesProtected(const std::int64_t&) {
    Unused();
}
bool FakePDFProvider::IsExtractingPagesProtected(const std::int64_t&) {
    Unused();
}
bool FakePDFProvider::IsCopyTextAndGraphicsProtected(const std::int64_t&) {
    Unused();
}
bool FakePDFProvider::IsPrintProtected(const std::int64_t&) {
    Unused();
}
bool FakePDFProvider::IsPrintLowResolution(const std::int64_t&) {
    Unused();
}
BridgeFuture<IPDFProvider::DestinationLinkInfo> FakePDFProvider::HandleLink(const std::int64_t&,
                                                                            std::uint32_t, int,
                                                                            int) {
    Unused();
}
std::int64_t FakePDFProvider::SearchInDocument(const std::int64_t&, std::uint32_t,
                                               const std::u16string&, const SearchCallback&) {
    Unused();
}
void FakePDFProvider::StopSearch(const std::int64_t&) {
    Unused();
}

}  // namespace Kestrix::PDF::Testing
