/*
 * Stands in for the PDF engine behind IPDFProvider, with public fields that a test fills to script
 * failures and reads to see what was asked. `files` plays the part of the disk and `m_documents`
 * holds what is open; opening copies from the first to the second, and saving copies back. A test
 * registers its files first, runs the code under test, then looks at the records, at `files` and
 * at OpenCount.
 */
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "documenthub/IPDFProvider.h"

namespace Kestrix::PDF::Testing {

// Documents as lists of page sizes. Files it can open are registered in `files`; saving writes
// a small real file (so the disk shows what was saved) and registers it. Futures are ready.
class FakePDFProvider : public IPDFProvider {
public:
    // What opening a path will find. Changes made here do not reach documents that are already
    // open.
    struct File {
        std::vector<Size> pages;
        std::string password;     // needed to open it; empty for none
        bool countFails = false;  // GetPageCount answers -1
    };

    // Registers a file and creates it on disk.
    void AddFile(const std::string& path, std::vector<Size> pages, std::string password = {});
    // Counts created and opened documents not yet closed, so 0 after a run means that the code
    // under test closed what it opened.
    std::size_t OpenCount() const { return m_documents.size(); }

    // Keyed by the exact path string, with no normalising, so two spellings of one path are two
    // entries. An entry put in directly, without AddFile, has no file on disk.
    std::map<std::string, File> files;
    // Checked by both save calls: against the new path in SaveDocumentAs and the document's own
    // path in SaveDocument.
    std::set<std::string> unsavable;         // paths that saving refuses
    // The import still reports completion, so the caller has to compare page counts to notice.
    bool dropImportedPages = false;          // imports copy nothing, as a failing engine would
    // Indexes count from 0 and apply to whichever document is rendered, not to one file.
    std::set<std::uint32_t> nullImagePages;  // pages whose rendering fails
    // Holds the size asked for, even where the image returned is 1 x 1 or null.
    std::vector<QSize> renderedSizes;        // every GeneratePageImage request
    // Paths of OpenDocument calls with a non-empty password, in call order and including failed
    // ones.
    std::vector<std::string> openedWithPassword;

    BridgeFuture<OpenDocInfo> CreateDocument() override;
    // A failed opening gives id -1, and the flag beside it is true only when the path is known but
    // the password does not match.
    BridgeFuture<OpenDocInfo> OpenDocument(const ioPath& path,
                                           const std::string& password) override;
    int GetPageCount(const std::int64_t& id) override;
    BridgeFuture<PageInfo> GetPageInfo(const std::int64_t& id, std::uint32_t page) override;
    BridgeFuture<QImage> GeneratePageImage(const std::int64_t& id, std::uint32_t page, int width,
                                           int height) override;
    // `index` is the position in the destination before which the source's pages are inserted; its
    // page count appends them.
    BridgeFuture<void> ImportAllPages(const std::int64_t& sourceId,
                                      const std::int64_t& destinationId, int index) override;
    // False for a document that was created and has not yet been saved under a path.
    BridgeFuture<bool> SaveDocument(const std::int64_t& id) override;
    BridgeFuture<bool> SaveDocumentAs(const std::int64_t& id, const ioPath& path) override;
    ioPath GetDocumentPath(const std::int64_t& id) override;
    BridgeFuture<void> CloseDoument(const std::int64_t& id) override;

    // Not used by the converters and the merger.
    void RegisterEventHandler(IPageInfoObserver*) override;
    void UnregisterEventHandler(IPageInfoObserver*) override;
    void SetCallbackOnFormChange(const std::int64_t&, const FormChangeCallback&) override;
    void GetPageInfoAsync(const std::int64_t&, std::uint32_t, ViewType) override;
    void GeneratePageImageAsync(const std::int64_t&, std::uint32_t, int, int, ViewType) override;
    void CancelAsyncTasks(const std::int64_t&, std::uint32_t, ViewType) override;
    // Only this overload with a ViewType throws; the four-argument one above does the rendering.
    BridgeFuture<QImage> GeneratePageImage(const std::int64_t&, std::uint32_t, int, int,
                                           ViewType) override;
    BridgeFuture<Rect> GetPageObjectBounds(const std::int64_t&, std::uint32_t, int, int,
                                           int) override;
    BridgeFuture<LiftedObjectInfo> LiftObject(const std::int64_t&, std::uint32_t, double, double,
                                              int) override;
    BridgeFuture<std::shared_ptr<Pdfium::ITextObject>> GetPageTextObject(const std::int64_t&,
                                                                         std::uint32_t) override;
    BridgeFuture<void> RotatePage(const std::int64_t&, std::uint32_t, PageRotation) override;
    // The one call in this group that does not throw: it runs the task with a null document.
    void ExecuteWithDocument(const std::int64_t&, DocumentTask&&) override;
    void DrawWithDocument(const std::int64_t&, DrawingTask) override;
    BridgeFuture<void> MovePages(const std::int64_t&, const PageList&, std::uint32_t) override;
    BridgeFuture<void> ImportPages(const std::int64_t&, const std::int64_t&, const PageList&,
                                   int) override;
    BridgeFuture<bool> ExportPagesTo(const std::int64_t&, const PageList&, const ioPath&) override;
    BridgeFuture<bool> IsInsideLinkArea(const std::int64_t&, std::uint32_t, int, int) override;
    BridgeFuture<void> DeletePages(const std::int64_t&, const PageList&) override;
    BridgeFuture<void> AddBlankPage(const std::int64_t&, std::uint32_t, int, int) override;
    bool IsProtected(const std::int64_t&) override;
    bool IsEditContentProtected(const std::int64_t&) override;
    bool IsEditPagesProtected(const std::int64_t&) override;
    bool IsExtractingPagesProtected(const std::int64_t&) override;
    bool IsCopyTextAndGraphicsProtected(const std::int64_t&) override;
    bool IsPrintProtected(const std::int64_t&) override;
    bool IsPrintLowResolution(const std::int64_t&) override;
    BridgeFuture<DestinationLinkInfo> HandleLink(const std::int64_t&, std::uint32_t, int,
                                                 int) override;
    std::int64_t SearchInDocument(const std::int64_t&, std::uint32_t, const std::u16string&,
                                  const SearchCallback&) override;
    void StopSearch(const std::int64_t&) override;

private:
    // An open document. Its pages are its own copy, so they can differ from the entry in `files`
    // until it is saved.
    struct Document {
        std::string path;
        std::vector<Size> pages;
        // Taken over from the file when it is opened; a created document starts with false.
        bool countFails = false;
    };
    bool Write(const std::string& path, const Document& document);

    // Adding or closing other documents leaves references to an entry valid, as std::map does not
    // move its elements.
    std::map<std::int64_t, Document> m_documents;
    // The first id is 0, so 0 is a real document and only -1 means failure.
    std::int64_t m_nextId = 0;
};

}  // namespace Kestrix::PDF::Testing
