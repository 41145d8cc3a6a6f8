#pragma once

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "EngineContext.h"
#include "FileIdentity.h"
#include "ShownFont.h"
#include "SourceFile.h"
#include "kestrix/ioPath.h"

extern "C" {
#include <mupdf/pdf.h>
}

namespace Kestrix::PDF::Pdfium {

class PageObjectIndex;

// A resource an inserted object draws with.
struct InsertedResource {
    pdf_obj* kind = nullptr;      // PDF_NAME(XObject), PDF_NAME(Font), PDF_NAME(ExtGState)
    pdf_obj* resource = nullptr;  // owned reference
};

// One change of a page's content, kept so that the page's last hiding can be undone.
struct ContentEdit {
    enum Kind { Hide, Insert } kind = Hide;
    int pageObject = 0;  // object number of the page
    int hiddenId = -1;   // Hide: the metadata id it hid under
    // Hide: the page's /Contents and /Resources before the hiding (owned references), while the
    // hiding can be undone: only the page's most recent one can.
    bool undoable = false;
    pdf_obj* contentsBefore = nullptr;
    pdf_obj* resourcesBefore = nullptr;
    std::vector<LiftedText> lifted;  // Hide of text: what each hidden part showed
    // Hide: the content stream it wrote (its object number) and what a scan of it found: while
    // the page draws that stream, its content is known without reading it anew.
    int written = 0;
    std::size_t writtenLength = 0;
    bool writtenClean = false;
    bool writtenClosed = false;
    // Hide of text, while it can be undone: the page's objects before it, which stand again
    // once the text is written back unchanged.
    std::shared_ptr<const PageObjectIndex> objectsBefore;
    // Hide of a picture: its image XObject (owned reference) and a digest of the pixels it was
    // lifted with. Those pixels written back draw that XObject again: moving a picture adds
    // nothing to the document.
    pdf_obj* picture = nullptr;
    std::uint64_t pictureDigest = 0;
    // Insert: the appended operators, in which the byte '\x01' followed by a byte n stands for
    // the name of resources[n].
    std::string snippet;
    std::vector<InsertedResource> resources;
};

// The form field that has the keyboard, with its text while it is edited.
struct FormFocus {
    int pageObject = -1;
    int widget = -1;  // position among the page's widgets; -1: no field has the focus
    std::u16string text;
    int caret = 0;
    int anchor = 0;  // the other end of the selection
};

// A resource written once per document for the text written into it: a font (standard, or
// embedded for characters the standard fonts lack) or a graphics state.
struct WrittenResource {
    fz_font* font = nullptr;        // owned; maps characters to glyphs
    pdf_obj* resource = nullptr;    // owned reference to the dictionary
    pdf_font_desc* desc = nullptr;  // owned; the font as MuPDF reads it back, widths included
};

// Permission answers, true meaning "restricted".
struct Restrictions {
    bool isProtected = false;
    bool editContent = false;
    bool editPages = false;
    bool extractPages = false;
    bool copyContent = false;
    bool print = false;
    bool printLowResolution = false;
};

// The MuPDF document behind a PdfDocument and the values other threads may read. Pages keep
// the state alive, so the document outlives every page handed out.
class DocumentState {
public:
    // `source`: what the document is read from, when it was opened from a file.
    DocumentState(std::shared_ptr<EngineContext> context, pdf_document* document,
                  std::unique_ptr<SourceFile> source = nullptr);
    ~DocumentState();
    DocumentState(const DocumentState&) = delete;
    DocumentState& operator=(const DocumentState&) = delete;

    fz_context* ctx() const { return m_context->get(); }
    const std::shared_ptr<EngineContext>& context() const { return m_context; }
    pdf_document* doc() const { return m_document; }

    // Re-reads the page count; call after every change of the page tree.
    void RefreshPageCount();
    int PageCount() const { return m_pageCount.load(); }
    // Throws Kestrix::Exception (ErrorCode::Page) unless 0 <= index < page count.
    void CheckPageIndex(std::uint32_t index) const;
    // Throws Kestrix::Exception (ErrorCode::Argument) when the page tree cannot count `added`
    // more pages: a tree that claims about 2^31 pages would wrap to a negative count, and the
    // document would show none.
    void CheckRoomForPages(std::size_t added) const;

    void SetPath(const ioPath& path);
    ioPath Path() const;

    void SetRestrictions(const Restrictions& restrictions);
    Restrictions GetRestrictions() const;

    void SetFormChangeCallback(std::function<void()> callback);
    void NotifyFormChanged();

    FormFocus& Focus() { return m_focus; }  // engine thread only
    // Engine thread only.
    std::map<std::string, WrittenResource>& WrittenResources() { return m_writtenResources; }

    // The content journal; the state owns the references in the edits it holds.
    std::vector<ContentEdit>& Edits() { return m_edits; }
    // Counts changes of page content, so that what was read from a page can tell it is stale.
    void ContentChanged() { ++m_contentGeneration; }
    int ContentGeneration() const { return m_contentGeneration; }
    void DropEdit(ContentEdit& edit);
    // Object numbers of the content streams the editor wrote that may still be in use.
    std::vector<int>& EditorStreams() { return m_editorStreams; }

    // The objects of the pages read last, while the content has not changed since.
    std::shared_ptr<const PageObjectIndex> KnownObjects(int pageObject) const;
    void KeepObjects(std::shared_ptr<const PageObjectIndex> index);
    // Forgets them all; for changes of the page tree, whose page objects may be new.
    void ForgetObjects() { m_objectIndexes.clear(); }
    // Lets go of the objects parsed from the file that nothing else holds; they are parsed
    // again when next asked for. Only while every object still stands in the file as read: a
    // document with changes, one made in memory or one repaired keeps them all. Engine thread
    // only, between requests: no borrowed object pointer may outlive this call.
    void ReleaseParsedObjects();

    // Page objects taken out of the page tree; what still points at them is dropped later
    // (RemovedPages.h). A page moved back into the tree is told apart there.
    std::set<int>& RemovedPages() { return m_removedPages; }  // engine thread only
    bool ReferencesToRemovedPagesPending() const { return m_removedPagesPending; }
    void SetReferencesToRemovedPagesPending(bool pending) { m_removedPagesPending = pending; }

    // The document's own file as it was when read or last written.
    void SetOwnFile(const KnownFile& file);
    KnownFile OwnFile() const;
    // The file the last save wrote, whatever its path.
    void SetLastWritten(const KnownFile& file);
    KnownFile LastWritten() const;
    // What the engine reads the document from; null for a document made anew.
    const SourceFile* Source() const { return m_source.get(); }
    // Saves over the document's own file keep its encryption until it is tied to a copy
    // written without.
    bool KeepsProtection() const { return m_keepsProtection; }
    void DropProtection() { m_keepsProtection = false; }
    // The password the document was opened with, for rereading what it writes encrypted.
    void SetPassword(const std::string& password);
    std::string Password() const;

    // Where the cross-reference data of the bytes the document was read from starts: every
    // update appended to them refers back to it.
    std::int64_t OriginalStartXref() const { return m_originalStartXref; }
    // Whether the file as opened kept its objects in object streams. MuPDF forgets that once it
    // has written the document, so it is read at the start and every save writes them so.
    bool PacksObjectStreams() const { return m_packsObjectStreams; }
    // Reads the document from now on from `document`, read from `source`, the file just written
    // over the document's own file; the former document and its source go. What refers to the
    // former document's objects goes with it: the content journal (a hiding before this can no
    // longer be undone), the resources written for text and the objects read. The form field with
    // the keyboard keeps it. Engine thread only, while no page is loaded.
    void Rebase(pdf_document* document, std::unique_ptr<SourceFile> source);
    // Whether the user agreed that a save may invalidate the document's digital signatures.
    bool BreakingSignaturesAllowed() const { return m_breakingSignaturesAllowed; }
    void AllowBreakingSignatures() { m_breakingSignaturesAllowed = true; }

private:
    // Drops what holds objects of m_document, before the document goes.
    void DropDocumentObjects();

    std::shared_ptr<EngineContext> m_context;
    pdf_document* m_document;
    std::atomic<int> m_pageCount{0};
    mutable std::mutex m_mutex;  // guards the members below
    ioPath m_path;
    Restrictions m_restrictions;
    std::function<void()> m_formChanged;
    std::vector<ContentEdit> m_edits;                                     // engine thread only
    std::vector<int> m_editorStreams;                                     // engine thread only
    int m_contentGeneration = 0;                                          // engine thread only
    std::vector<std::shared_ptr<const PageObjectIndex>> m_objectIndexes;  // engine thread only
    FormFocus m_focus;                                                    // engine thread only
    std::map<std::string, WrittenResource> m_writtenResources;
    std::set<int> m_removedPages;        // engine thread only
    bool m_removedPagesPending = false;  // engine thread only
    KnownFile m_ownFile;
    KnownFile m_lastWritten;
    std::string m_password;
    std::atomic<bool> m_keepsProtection{true};
    std::int64_t m_originalStartXref = 0;
    bool m_packsObjectStreams = false;
    std::atomic<bool> m_breakingSignaturesAllowed{false};
    // The destructor drops the document, which reads from it, before the members go.
    std::unique_ptr<SourceFile> m_source;
};

}  // namespace Kestrix::PDF::Pdfium
