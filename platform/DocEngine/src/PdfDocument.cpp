/*
 * Presents one PDF document to its callers: it opens or creates it, unlocks it, saves it and
 * changes its pages. The data sits in a DocumentState shared with the pages handed out. Opening
 * reads the file, authenticates, counts the pages, reads the restrictions and then records the
 * password and path, in that order. Saving resolves the target, checks that it was not changed
 * elsewhere, writes, and after a save over the own file rereads the bytes just written unless a
 * page still holds the state. Page edits change the MuPDF document at once, then refresh the
 * state's page count.
 */
#include "docengine/PdfDocument.h"

#include <glog/logging.h>

#include "BackgroundWork.h"
#include "DocumentWriter.h"
#include "ExternalChanges.h"
#include "ImagePage.h"
#include "Page.h"
#include "PageMover.h"
#include "RemovedPages.h"
#include "SaveTarget.h"
#include "TextWriter.h"
#include "docengine/EngineError.h"

namespace Kestrix::PDF::Pdfium {

namespace {

std::shared_ptr<DocumentState> CreateEmpty() {
    auto context = CurrentEngineContext();
    pdf_document* doc = nullptr;
    RunGuarded(context->get(), "Cannot create a document", ErrorCode::Unknown,
               [&] { doc = pdf_create_document(context->get()); });
    return std::make_shared<DocumentState>(context, doc);
}

pdf_document* OpenStream(fz_context* ctx, FILE* file) {
    pdf_document* doc = nullptr;
    fz_stream* stream = nullptr;
    // The stream is assigned inside fz_try and read in fz_always, possibly after a longjmp; fz_var
    // keeps that value from being lost. The document pointer is read only when nothing failed.
    fz_var(stream);
    fz_try(ctx) {
        // The no_close form leaves the FILE open when the stream goes, because the FILE belongs to
        // the SourceFile it came from.
        stream = fz_open_file_ptr_no_close(ctx, file);
        doc = pdf_open_document_with_stream(ctx, stream);
    }
    fz_always(ctx) {
        // An opened document holds its own reference to the stream, so this one is dropped on
        // success and failure alike.
        fz_drop_stream(ctx, stream);
    }
    fz_catch(ctx) {
        fz_rethrow(ctx);
    }
    return doc;
}

// An engine document read as an open reads it, from its source (SourceFile.h).
struct OpenedFile {
    // A bare pointer that nothing here drops: whoever receives an OpenedFile passes it on or drops
    // it, and keeps the source alive until then, since the document goes on reading from it.
    pdf_document* doc = nullptr;
    std::unique_ptr<SourceFile> source;
};

// An ordinary open leaves `known` empty; the reread after a save passes what the save recorded
// about the file it wrote.
OpenedFile ReadPdfFile(fz_context* ctx, const ioPath& path, const KnownFile& known = {}) {
    OpenedFile opened;
    opened.source = SourceFile::Open(path, known);
    if (!opened.source) ThrowEngineError("Cannot open file " + path.string(), ErrorCode::File);
    RunGuarded(ctx, ("Cannot open " + path.string()).c_str(), ErrorCode::Format,
               [&] { opened.doc = OpenStream(ctx, opened.source->stream()); });
    return opened;
}

std::shared_ptr<DocumentState> OpenFile(const ioPath& path) {
    auto context = CurrentEngineContext();
    OpenedFile opened = ReadPdfFile(context->get(), path);
    // Off the open's way: nobody waits for it.
    PostBackgroundWork([path] { RemoveStaleTemporaries(path); });
    // Taken before the next statement moves the source away and leaves opened.source null.
    const FileIdentity identity = opened.source->original();
    auto state = std::make_shared<DocumentState>(context, opened.doc, std::move(opened.source));
    state->SetOwnFile({identity, {}});
    return state;
}

// Returns MuPDF's authentication bits (2 user, 4 owner; 1 when no password is needed).
int Authenticate(fz_context* ctx, pdf_document* doc, const std::string& password) {
    int needed = 0;
    // Stays 1 when no password is needed; that value has the owner bit (4) clear, so the caller
    // does not take it for owner access.
    int granted = 1;
    RunGuarded(ctx, "Cannot read the document's encryption", ErrorCode::Security, [&] {
        needed = pdf_needs_password(ctx, doc);
        if (needed) granted = pdf_authenticate_password(ctx, doc, password.c_str());
    });
    if (needed && !granted)
        ThrowEngineError(password.empty() ? "The document needs a password"
                                          : "The password does not open the document",
                         ErrorCode::Password);
    return granted;
}

// After a save over its file the document is read from the bytes just written, as an open reads
// them, so that the copy of the bytes they replaced, and the room it takes, goes. It stays with
// those bytes when the file is no longer what was written or cannot be read.
void ReadFromWrittenFile(DocumentState& state, const ioPath& path, const KnownFile& written) {
    fz_context* ctx = state.ctx();
    // Declared outside the try, so that the handler can still reach the document and drop it while
    // its source is alive.
    OpenedFile opened;
    try {
        opened = ReadPdfFile(ctx, path, written);
        // A freshly read document starts locked again, so the password stored at opening is
        // applied before its pages are counted.
        Authenticate(ctx, opened.doc, state.Password());
        int pages = -1;
        RunGuarded(ctx, "Counting pages", ErrorCode::Format,
                   [&] { pages = pdf_count_pages(ctx, opened.doc); });
        // Both the file's identity and the page count must match: if the state holds 12 pages and
        // the reread finds 11, the old source stays in use.
        if (!IsUnchanged(opened.source->original(), written.identity) || pages != state.PageCount())
            ThrowEngineError(path.string() + " is no longer what was written", ErrorCode::File);
    } catch (const std::exception& error) {
        LOG(WARNING) << "The document stays read from the bytes it replaced: " << error.what();
        // The pointer is null when the open itself failed, which pdf_drop_document accepts.
        pdf_drop_document(ctx, opened.doc);
        return;
    }
    // Reached only after each check passed, so the state never changes over to a document that
    // could not be read.
    state.Rebase(opened.doc, std::move(opened.source));
}

// Extracting pages counts as copying content out of the document, so it follows the copy bit.
// Revision 2 handlers have no assemble or high-quality print bits: modify and print stand in.
Restrictions ReadRestrictions(DocumentState& state, bool ownerAuthenticated) {
    Restrictions restrictions;
    pdf_crypt* crypt = state.doc()->crypt;
    if (!crypt) return restrictions;
    restrictions.isProtected = true;
    // The owner's password lifts the restrictions, yet the document still reports itself as
    // protected.
    if (ownerAuthenticated) return restrictions;

    int permissions = ~0;
    int revision = 0;
    RunGuarded(state.ctx(), "Cannot read the document's permissions", ErrorCode::Security, [&] {
        permissions = pdf_crypt_permissions(state.ctx(), crypt);
        revision = pdf_crypt_revision(state.ctx(), crypt);
    });
    // A clear bit means the permission is withheld.
    auto denied = [permissions](int bit) { return (permissions & bit) == 0; };
    restrictions.editContent = denied(PDF_PERM_MODIFY);
    restrictions.editPages = denied(revision >= 3 ? PDF_PERM_ASSEMBLE : PDF_PERM_MODIFY);
    restrictions.extractPages = denied(PDF_PERM_COPY);
    restrictions.copyContent = denied(PDF_PERM_COPY);
    restrictions.print = denied(PDF_PERM_PRINT);
    // Low resolution is a state between allowed and denied. With revision 3, the print bit set and
    // the high-quality bit clear, `print` is false and this is true; with the print bit clear as
    // well, `print` is true and this is false.
    restrictions.printLowResolution =
        revision >= 3 && !denied(PDF_PERM_PRINT) && denied(PDF_PERM_PRINT_HQ);
    return restrictions;
}

}  // namespace

PdfDocument::PdfDocument() : m_state(CreateEmpty()) {}

// The order matters: an encrypted document has to be unlocked before its pages are counted, and
// the bits Authenticate returns decide whether the permissions are read at all. A wrong password
// throws, so no half-opened document results.
PdfDocument::PdfDocument(const ioPath& path, const std::string& password)
    : m_state(OpenFile(path)) {
    const int granted = Authenticate(m_state->ctx(), m_state->doc(), password);
    m_state->RefreshPageCount();
    m_state->SetRestrictions(ReadRestrictions(*m_state, (granted & 4) != 0));
    if (m_state->doc()->crypt) m_state->SetPassword(password);
    m_state->SetPath(path);
}

PdfDocument::~PdfDocument() = default;

void PdfDocument::Save(const ioPath& path, std::uint32_t) {
    const SaveTarget target = ResolveSaveTarget(path);
    // A save counts as over the own file when the target is the same file as the one at the
    // current path, even if spelled differently, or when that file no longer exists and the
    // resolved path is equal.
    const bool overOwnFile = IsSameFile(target.existing, ReadFileIdentity(m_state->Path())) ||
                             (!target.existing.exists && target.path == m_state->Path());
    CheckNotChangedElsewhere(*m_state, target, overOwnFile);
    // Protection is written again only into the document's own file; a copy saved elsewhere goes
    // without it.
    const bool keep = overOwnFile && m_state->KeepsProtection();
    // Another save, of this or another process, may have replaced the file while this one
    // wrote; the look is taken again where no other save can come between.
    const auto checkAgain = [&] {
        // The identity is read anew here, since target.existing describes the file as it was
        // before the writing began.
        CheckNotChangedElsewhere(*m_state, {target.path, ReadFileIdentity(target.path)},
                                 overOwnFile);
    };
    const KnownFile written = WriteDocument(*m_state, target.path,
                                            keep ? Protection::Keep : Protection::Drop, checkAgain);
    // Recorded for copies too, so that a later SetPath to the copy recognises the file.
    m_state->SetLastWritten(written);
    if (!overOwnFile) return;
    m_state->SetOwnFile(written);
    // A page still loaded reads the document it came from, which must stay.
    if (m_state.use_count() == 1) ReadFromWrittenFile(*m_state, target.path, written);
}

// A document tied to another file from now on no longer writes the protection it was read
// with: that file was written as a copy without it.
void PdfDocument::SetPath(const ioPath& path) {
    const FileIdentity identity = ReadFileIdentity(path);
    // After a save to another file, SetPath to that file finds the identity LastWritten holds and
    // takes over the whole record; for an unrelated file only the identity is known. Setting a
    // path that still names the own file leaves its record and the protection alone.
    if (!IsSameFile(identity, m_state->OwnFile().identity)) {
        const KnownFile written = m_state->LastWritten();
        m_state->SetOwnFile(IsSameFile(identity, written.identity) ? written
                                                                   : KnownFile{identity, {}});
        m_state->DropProtection();
    }
    m_state->SetPath(path);
}

void PdfDocument::AllowBreakingSignatures() {
    m_state->AllowBreakingSignatures();
}

ioPath PdfDocument::GetPath() const {
    return m_state->Path();
}

int PdfDocument::GetPageCount() const {
    return m_state->PageCount();
}

bool PdfDocument::IsProtected() const {
    return m_state->GetRestrictions().isProtected;
}

bool PdfDocument::IsEditContentProtected() const {
    return m_state->GetRestrictions().editContent;
}

bool PdfDocument::IsEditPagesProtected() const {
    return m_state->GetRestrictions().editPages;
}

bool PdfDocument::IsExtractingPagesProtected() const {
    return m_state->GetRestrictions().extractPages;
}

bool PdfDocument::IsCopyTextAndGraphicsProtected() const {
    return m_state->GetRestrictions().copyContent;
}

bool PdfDocument::IsPrintProtected() const {
    return m_state->GetRestrictions().print;
}

bool PdfDocument::IsPrintLowResolution() const {
    return m_state->GetRestrictions().printLowResolution;
}

std::shared_ptr<IPage> PdfDocument::GetPage(std::uint32_t index) {
    // Each call builds a new Page that shares the state. While one lives, the use count is above 1
    // and Save leaves out the reread.
    return std::make_shared<Page>(m_state, index);
}

std::shared_ptr<IPage> PdfDocument::InsertBlankPage(std::uint32_t index, double width,
                                                    double height) {
    // An index equal to the page count is allowed and appends: a document of 3 pages takes 0 to 3.
    if (index > std::uint32_t(m_state->PageCount()))
        ThrowEngineError("Insertion index outside the document", ErrorCode::Argument);
    // Written as a negated test so that NaN is refused along with zero and negative sizes.
    if (!(width > 0 && height > 0))
        ThrowEngineError("A page needs a positive size", ErrorCode::Argument);
    m_state->CheckRoomForPages(1);
    fz_context* ctx = m_state->ctx();
    pdf_document* doc = m_state->doc();
    RunGuarded(ctx, "Cannot add a blank page", ErrorCode::Unknown, [&] {
        pdf_obj* page = nullptr;
        pdf_obj* resources = nullptr;
        fz_buffer* contents = nullptr;
        fz_var(page);
        fz_var(resources);
        fz_var(contents);
        fz_try(ctx) {
            resources = pdf_new_dict(ctx, doc, 0);
            contents = fz_new_buffer(ctx, 0);
            // This only creates the page object; it joins the page tree with pdf_insert_page
            // below.
            page = pdf_add_page(ctx, doc, fz_make_rect(0, 0, float(width), float(height)), 0,
                                resources, contents);
            pdf_insert_page(ctx, doc, int(index), page);
        }
        fz_always(ctx) {
            // The document keeps its own references to what was added, so the local ones go
            // whether or not the insertion succeeded.
            pdf_drop_obj(ctx, page);
            pdf_drop_obj(ctx, resources);
            fz_drop_buffer(ctx, contents);
        }
        fz_catch(ctx) {
            fz_rethrow(ctx);
        }
    });
    m_state->RefreshPageCount();
    return GetPage(index);
}

std::shared_ptr<IPage> PdfDocument::InsertImagePage(std::uint32_t index, double width,
                                                    double height,
                                                    const std::shared_ptr<IBitmap>& bitmap) {
    if (!bitmap) ThrowEngineError("No bitmap for the picture page", ErrorCode::Argument);
    InsertBitmapPage(*m_state, index, width, height, *bitmap);
    return GetPage(index);
}

void PdfDocument::DeletePage(std::uint32_t index) {
    m_state->CheckPageIndex(index);
    fz_context* ctx = m_state->ctx();
    pdf_document* doc = m_state->doc();
    int objectNumber = 0;
    RunGuarded(ctx, "Cannot delete a page", ErrorCode::Page, [&] {
        // The object number must be read before the deletion, since afterwards the index leads to
        // the following page or to none.
        objectNumber = pdf_to_num(ctx, pdf_lookup_page_obj(ctx, doc, int(index)));
        pdf_delete_page(ctx, doc, int(index));
    });
    // Remembers the object so that links, fields and other references to the page can be cleared
    // later.
    NoteRemovedPage(*m_state, objectNumber);
    m_state->RefreshPageCount();
}

void PdfDocument::MovePages(const std::vector<std::uint32_t>& sortedPages,
                            std::uint32_t insertionIndex) {
    MovePageObjects(*m_state, sortedPages, insertionIndex);
}

void PdfDocument::FlushChanges() {
    // Page edits are written into the document when they are made, so nothing waits here.
}

// Pages are loaded afresh for every request; only their objects are kept between requests.
void PdfDocument::ResetPageCache(std::uint32_t) {
    m_state->ForgetObjects();
}

void PdfDocument::ReleaseParsedObjects() {
    m_state->ReleaseParsedObjects();
}

void PdfDocument::SetCallbackOnFormChange(std::function<void()> callback) {
    m_state->SetFormChangeCallback(std::move(callback));
}

std::unique_ptr<IStyledTextObject> PdfDocument::CreateStyledTextObject(const std::u16string& text,
                                                                       const std::string& family,
                                                                       const std::string& style,
                                                                       float size,
                                                                       const RGBAColor& color) {
    // The negated comparison refuses NaN as well as zero and negative sizes.
    if (!(size > 0)) ThrowEngineError("A text needs a positive size", ErrorCode::Argument);
    return std::make_unique<StyledText>(text, family, style, size, color);
}

}  // namespace Kestrix::PDF::Pdfium
