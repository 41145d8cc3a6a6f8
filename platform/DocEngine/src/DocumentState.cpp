#include "DocumentState.h"

#include <glog/logging.h>

#include <algorithm>
#include <limits>

#include "PageObjectIndex.h"
#include "PageTreeCount.h"
#include "docengine/EngineError.h"

namespace Kestrix::PDF::Pdfium {

// The pages are counted by the owner once the document is unlocked: objects read before that
// keep their strings as they were decrypted then, with a key that did not fit.
DocumentState::DocumentState(std::shared_ptr<EngineContext> context, pdf_document* document,
                             std::unique_ptr<SourceFile> source)
    : m_context(std::move(context)),
      m_document(document),
      m_originalStartXref(document->startxref),
      m_packsObjectStreams(document->has_xref_streams != 0),
      m_source(std::move(source)) {}

DocumentState::~DocumentState() {
    DropDocumentObjects();
    pdf_drop_document(ctx(), m_document);
}

void DocumentState::DropDocumentObjects() {
    for (ContentEdit& edit : m_edits) DropEdit(edit);
    m_edits.clear();
    for (auto& [name, written] : m_writtenResources) {
        pdf_drop_font(ctx(), written.desc);
        pdf_drop_obj(ctx(), written.resource);
        fz_drop_font(ctx(), written.font);
    }
    m_writtenResources.clear();
    m_editorStreams.clear();
    m_removedPages.clear();
    m_removedPagesPending = false;
    ForgetObjects();
}

namespace {
// The page at the same place in `to` as `pageObject` in `from`; -1 when there is none.
int SamePageIn(fz_context* ctx, pdf_document* from, pdf_document* to, int pageObject) {
    int number = -1;
    pdf_obj* page = nullptr;
    fz_var(page);
    fz_try(ctx) {
        page = pdf_new_indirect(ctx, from, pageObject, 0);
        const int index = pdf_lookup_page_number(ctx, from, page);
        if (index >= 0) number = pdf_to_num(ctx, pdf_lookup_page_obj(ctx, to, index));
    }
    fz_always(ctx) {
        pdf_drop_obj(ctx, page);
    }
    fz_catch(ctx) {
        number = -1;
    }
    return number;
}
}  // namespace

void DocumentState::Rebase(pdf_document* document, std::unique_ptr<SourceFile> source) {
    FormFocus focus = m_focus;
    if (focus.widget >= 0)
        focus.pageObject = SamePageIn(ctx(), m_document, document, focus.pageObject);
    DropDocumentObjects();
    pdf_drop_document(ctx(), m_document);
    m_document = document;
    m_source = std::move(source);
    m_originalStartXref = document->startxref;
    m_focus = focus.pageObject >= 0 ? focus : FormFocus{};
    ContentChanged();
    RefreshPageCount();
}

void DocumentState::ReleaseParsedObjects() {
    pdf_document* doc = m_document;
    // Changed objects live only in memory (the incremental sections), as do the objects of a
    // document made in memory and those a repair rebuilt: dropping them would lose them.
    if (!doc->file || doc->repair_attempted || doc->num_incremental_sections > 0 ||
        doc->save_in_progress || !m_edits.empty() || !m_writtenResources.empty())
        return;
    // The encryption dictionary was read before the document's key was known. Read again, its
    // strings would be decrypted like any other object's, and a save would write them spoilt: a
    // file no password opens. A reference of its own keeps it parsed.
    pdf_obj* encryption = nullptr;
    fz_try(ctx()) {
        encryption = pdf_keep_obj(
            ctx(), pdf_resolve_indirect(
                       ctx(), pdf_dict_get(ctx(), pdf_trailer(ctx(), doc), PDF_NAME(Encrypt))));
        pdf_clear_xref(ctx(), doc);
    }
    fz_always(ctx()) {
        pdf_drop_obj(ctx(), encryption);
    }
    fz_catch(ctx()) {
        LOG(WARNING) << "Cannot release parsed objects: " << fz_caught_message(ctx());
    }
}

namespace {
// Pages whose objects stay known: the one being edited and a few the pointer passed over.
constexpr std::size_t kKnownPages = 4;
}  // namespace

void DocumentState::DropEdit(ContentEdit& edit) {
    pdf_drop_obj(ctx(), edit.contentsBefore);
    pdf_drop_obj(ctx(), edit.resourcesBefore);
    pdf_drop_obj(ctx(), edit.picture);
    for (InsertedResource& resource : edit.resources) pdf_drop_obj(ctx(), resource.resource);
    edit = ContentEdit{};
}

std::shared_ptr<const PageObjectIndex> DocumentState::KnownObjects(int pageObject) const {
    for (const auto& index : m_objectIndexes)
        if (index->PageObject() == pageObject && index->Generation() == m_contentGeneration)
            return index;
    return nullptr;
}

void DocumentState::KeepObjects(std::shared_ptr<const PageObjectIndex> index) {
    auto stale = [&](const std::shared_ptr<const PageObjectIndex>& known) {
        return known->PageObject() == index->PageObject() ||
               known->Generation() != m_contentGeneration;
    };
    m_objectIndexes.erase(std::remove_if(m_objectIndexes.begin(), m_objectIndexes.end(), stale),
                          m_objectIndexes.end());
    if (m_objectIndexes.size() == kKnownPages) m_objectIndexes.erase(m_objectIndexes.begin());
    m_objectIndexes.push_back(std::move(index));
}

void DocumentState::RefreshPageCount() {
    int count = 0;
    RunGuarded(ctx(), "Counting pages", ErrorCode::Format,
               [&] { count = pdf_count_pages(ctx(), m_document); });
    // Every page is an object of its own: a tree that reaches one page through shared nodes
    // counts it once per path, and a tiny file could claim billions of pages that way.
    int objects = 0;
    RunGuarded(ctx(), "Counting objects", ErrorCode::Format,
               [&] { objects = pdf_xref_len(ctx(), m_document) - 1; });  // 0 is never one
    const int reachable =
        CountReachablePages(ctx(), m_document, std::min(count, std::max(objects, 0)));
    if (reachable != count)
        LOG(WARNING) << "The page tree claims " << count << " pages but holds " << reachable;
    m_pageCount = reachable;
    ForgetObjects();
}

void DocumentState::CheckRoomForPages(std::size_t added) const {
    int claimed = 0;
    RunGuarded(ctx(), "Counting pages", ErrorCode::Format,
               [&] { claimed = pdf_count_pages(ctx(), m_document); });
    if (added > std::size_t(std::numeric_limits<int>::max() - std::max(claimed, 0)))
        ThrowEngineError("The page tree of this document cannot count more pages",
                         ErrorCode::Argument);
}

void DocumentState::CheckPageIndex(std::uint32_t index) const {
    if (index >= std::uint32_t(PageCount()))
        ThrowEngineError("Page index " + std::to_string(index) + " is outside the document of " +
                             std::to_string(PageCount()) + " pages",
                         ErrorCode::Page);
}

void DocumentState::SetPath(const ioPath& path) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_path = path;
}

ioPath DocumentState::Path() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_path;
}

void DocumentState::SetOwnFile(const KnownFile& file) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_ownFile = file;
}

KnownFile DocumentState::OwnFile() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_ownFile;
}

void DocumentState::SetLastWritten(const KnownFile& file) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_lastWritten = file;
}

KnownFile DocumentState::LastWritten() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_lastWritten;
}

void DocumentState::SetPassword(const std::string& password) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_password = password;
}

std::string DocumentState::Password() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_password;
}

void DocumentState::SetRestrictions(const Restrictions& restrictions) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_restrictions = restrictions;
}

Restrictions DocumentState::GetRestrictions() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_restrictions;
}

void DocumentState::SetFormChangeCallback(std::function<void()> callback) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_formChanged = std::move(callback);
}

void DocumentState::NotifyFormChanged() {
    std::function<void()> callback;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        callback = m_formChanged;
    }
    if (callback) callback();
}

}  // namespace Kestrix::PDF::Pdfium
