#include "ContentEditor.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <optional>

#include "ContentRewriter.h"
#include "ContentWalker.h"
#include "EditorStreams.h"
#include "OperatorSignature.h"
#include "docengine/EngineError.h"

namespace Kestrix::PDF::Pdfium {

namespace {

// An owned reference, dropped with its holder.
class HeldObject {
public:
    HeldObject(fz_context* ctx, pdf_obj* object) : m_ctx(ctx), m_object(object) {}
    ~HeldObject() { pdf_drop_obj(m_ctx, m_object); }
    HeldObject(const HeldObject&) = delete;
    HeldObject& operator=(const HeldObject&) = delete;
    pdf_obj* get() const { return m_object; }

private:
    fz_context* m_ctx;
    pdf_obj* m_object;
};

pdf_obj* FindPage(fz_context* ctx, pdf_document* doc, int number) {
    pdf_obj* page = nullptr;
    RunGuarded(ctx, "Cannot find the page", ErrorCode::Page,
               [&] { page = pdf_new_indirect(ctx, doc, number, 0); });
    return page;
}

// The page object of a number.
class PageRef : public HeldObject {
public:
    PageRef(fz_context* ctx, pdf_document* doc, int number)
        : HeldObject(ctx, FindPage(ctx, doc, number)) {}
};

// A new content stream of the editor.
class NewStream : public HeldObject {
public:
    NewStream(DocumentState& document, const std::string& bytes)
        : HeldObject(document.ctx(), AddEditorStream(document, bytes)) {}
};

pdf_obj* Category(fz_context* ctx, pdf_obj* page, pdf_obj* kind) {
    pdf_obj* resources = pdf_dict_get(ctx, page, PDF_NAME(Resources));
    if (!pdf_is_dict(ctx, resources))
        resources = pdf_dict_put_dict(ctx, page, PDF_NAME(Resources), 2);
    pdf_obj* category = pdf_dict_get(ctx, resources, kind);
    if (!pdf_is_dict(ctx, category)) category = pdf_dict_put_dict(ctx, resources, kind, 2);
    return category;
}

// The name under which the category holds the resource already, or a new one put there: a
// resource used again gets no second name, even in resources many pages share.
using ResourceName = std::array<char, 128>;

void NameResource(fz_context* ctx, pdf_obj* category, pdf_obj* resource, ResourceName& name) {
    const int number = pdf_to_num(ctx, resource);
    for (int i = 0, n = pdf_dict_len(ctx, category); i < n; ++i) {
        pdf_obj* value = pdf_dict_get_val(ctx, category, i);
        if (value == resource || (number > 0 && pdf_to_num(ctx, value) == number)) {
            std::snprintf(name.data(), name.size(), "%s",
                          pdf_to_name(ctx, pdf_dict_get_key(ctx, category, i)));
            return;
        }
    }
    for (int i = 0;; ++i) {
        std::snprintf(name.data(), name.size(), "KxR%d", i);
        if (!pdf_dict_gets(ctx, category, name.data())) break;
    }
    pdf_dict_puts(ctx, category, name.data(), resource);
}

// The page's own content and the resources it is drawn with, read without changing the page.
struct PageContent {
    std::string bytes;
    ContentScan scan;
};

// `expected`: how many show and image operators the page is likely to run.
PageContent ReadPageContent(fz_context* ctx, pdf_document* doc, pdf_obj* page,
                            std::size_t expected = 0) {
    pdf_obj* contents = nullptr;
    pdf_obj* resources = nullptr;
    RunGuarded(ctx, "Cannot read the page's content", ErrorCode::Page, [&] {
        contents = pdf_dict_get(ctx, page, PDF_NAME(Contents));
        resources = pdf_dict_get_inheritable(ctx, page, PDF_NAME(Resources));
    });
    PageContent content;
    content.bytes = ReadContent(ctx, doc, contents);
    content.scan = ScanContent(ctx, doc, resources, content.bytes, expected);
    return content;
}

// The page's latest edit when it is a hiding and the page still draws the content it wrote.
const ContentEdit* DrawnHiding(DocumentState& document, pdf_obj* page, int pageObject) {
    const ContentEdit* latest = nullptr;
    for (const ContentEdit& edit : document.Edits())
        if (edit.pageObject == pageObject) latest = &edit;
    if (!latest || latest->kind != ContentEdit::Hide || latest->written == 0) return nullptr;
    fz_context* ctx = document.ctx();
    bool drawn = false;
    RunGuarded(ctx, "Cannot read the page's content", ErrorCode::Page, [&] {
        pdf_obj* contents = pdf_dict_get(ctx, page, PDF_NAME(Contents));
        drawn =
            pdf_is_indirect(ctx, contents) && pdf_to_num(ctx, contents) == latest->written &&
            pdf_is_stream(ctx, contents) &&
            std::size_t(pdf_dict_get_int(ctx, contents, PDF_NAME(Length))) == latest->writtenLength;
    });
    return drawn ? latest : nullptr;
}

ScannedOperator::Kind KindOf(IPageObject::Type type) {
    return type == IPageObject::Image ? ScannedOperator::Image : ScannedOperator::Show;
}

// The scanned operators of one kind by ordinal, when they are exactly the ones the walker saw
// the interpreter run, in the same order with the same operands; empty otherwise.
std::vector<const ScannedOperator*> AgreedOperators(const ContentScan& scan,
                                                    const ObjectList& objects,
                                                    IPageObject::Type type) {
    std::vector<const ScannedOperator*> scanned;
    scanned.reserve(scan.operators.size());
    for (const ScannedOperator& op : scan.operators)
        if (op.kind == KindOf(type)) scanned.push_back(&op);
    std::size_t walked = 0;
    for (const PageObjectRecord& object : objects) {
        if (object.type != type || object.ordinal < 0) continue;
        if (walked >= scanned.size() || object.ordinal != int(walked) ||
            scanned[walked]->signature != object.signature)
            return {};
        ++walked;
    }
    if (walked != scanned.size()) return {};
    return scanned;
}

// The signature of the one show operator in `ops`, as it reads inside a text object.
std::uint64_t ShowSignature(fz_context* ctx, pdf_document* doc, const std::string& ops) {
    const ContentScan scan = ScanContent(ctx, doc, nullptr, "BT\n" + ops + "\nET");
    for (const ScannedOperator& op : scan.operators)
        if (op.kind == ScannedOperator::Show) return op.signature;
    return 0;
}

LiftedText LiftedTextOf(const PageObjectRecord& record) {
    LiftedText lifted;
    lifted.font = record.shown->font;
    lifted.spaceBefore = record.spaceBefore;
    lifted.text = record.ReadText();
    lifted.glyphs = record.shown->glyphs;
    const double length = std::hypot(record.matrix.a, record.matrix.b);
    lifted.pageSize = record.shown->fontSize * length;
    if (length > 0) {
        lifted.direction[0] = record.matrix.a / length;
        lifted.direction[1] = record.matrix.b / length;
    }
    std::copy(record.shown->rgb, record.shown->rgb + 3, lifted.rgb);
    lifted.placement = record.matrix;
    lifted.fontSize = record.shown->fontSize;
    lifted.alpha = record.shown->color.alpha / 255.f;
    lifted.clip = record.clip;
    return lifted;
}

// Whether anything the page draws that the walker does not enter may use the page's own
// resources: patterns, soft masks and Type 3 glyphs without resources of their own.
bool UnwalkedUsersOfPageResources(fz_context* ctx, pdf_obj* resources) {
    const auto lacksResources = [&](pdf_obj* object) {
        return pdf_is_dict(ctx, object) && !pdf_dict_get(ctx, object, PDF_NAME(Resources));
    };
    bool found = false;
    RunGuarded(ctx, "Cannot read the page's resources", ErrorCode::Page, [&] {
        pdf_obj* patterns = pdf_dict_get(ctx, resources, PDF_NAME(Pattern));
        for (int i = 0, n = pdf_dict_len(ctx, patterns); i < n && !found; ++i)
            found = lacksResources(pdf_dict_get_val(ctx, patterns, i));
        pdf_obj* states = pdf_dict_get(ctx, resources, PDF_NAME(ExtGState));
        for (int i = 0, n = pdf_dict_len(ctx, states); i < n && !found; ++i)
            found = lacksResources(pdf_dict_getp(ctx, pdf_dict_get_val(ctx, states, i), "SMask/G"));
        pdf_obj* fonts = pdf_dict_get(ctx, resources, PDF_NAME(Font));
        for (int i = 0, n = pdf_dict_len(ctx, fonts); i < n && !found; ++i) {
            pdf_obj* font = pdf_dict_get_val(ctx, fonts, i);
            found = pdf_name_eq(ctx, pdf_dict_get(ctx, font, PDF_NAME(Subtype)), PDF_NAME(Type3)) &&
                    lacksResources(font);
        }
    });
    return found;
}

// Names of hidden pictures nothing on the page reaches any more, so that they leave the page's
// resources and saving drops them.
std::vector<std::string> UnreachedImages(fz_context* ctx, pdf_obj* page,
                                         const PageObjectIndex& index,
                                         const std::vector<int>& positions,
                                         const std::vector<const ScannedOperator*>& hidden,
                                         const ContentScan& scan) {
    std::vector<std::string> names;
    const auto& objects = index.Objects();
    for (int position : positions) {
        const PageObjectRecord& record = objects[std::size_t(position)];
        if (record.type != IPageObject::Image || record.shown->imageName.empty()) continue;
        if (std::find(names.begin(), names.end(), record.shown->imageName) != names.end()) continue;
        const auto isHidden = [&](int other) {
            return std::find(positions.begin(), positions.end(), other) != positions.end();
        };
        bool reached = false;
        for (std::size_t i = 0; i < objects.size() && !reached; ++i)
            reached = !isHidden(int(i)) && objects[i].type == IPageObject::Image &&
                      objects[i].shown->pageResources &&
                      objects[i].shown->imageName == record.shown->imageName;
        for (const ScannedOperator& op : scan.operators)
            reached = reached || (op.signature == record.signature &&
                                  std::find(hidden.begin(), hidden.end(), &op) == hidden.end());
        if (!reached) names.push_back(record.shown->imageName);
    }
    if (names.empty()) return names;
    pdf_obj* resources = nullptr;
    RunGuarded(ctx, "Cannot read the page's resources", ErrorCode::Page,
               [&] { resources = pdf_dict_get_inheritable(ctx, page, PDF_NAME(Resources)); });
    if (UnwalkedUsersOfPageResources(ctx, resources)) names.clear();
    return names;
}

// Removes XObjects from the page's resources, which become the page's own first: other pages
// may share them.
void DropXObjects(fz_context* ctx, pdf_obj* page, const std::vector<std::string>& names) {
    if (names.empty()) return;
    pdf_obj* resources = pdf_copy_dict(ctx, pdf_dict_get(ctx, page, PDF_NAME(Resources)));
    pdf_dict_put_drop(ctx, page, PDF_NAME(Resources), resources);
    pdf_obj* xobjects = pdf_copy_dict(ctx, pdf_dict_get(ctx, resources, PDF_NAME(XObject)));
    pdf_dict_put_drop(ctx, resources, PDF_NAME(XObject), xobjects);
    for (const std::string& name : names) pdf_dict_dels(ctx, xobjects, name.c_str());
}

// /Contents becomes [open, old contents..., appended], open saving the graphics state and
// appended restoring it before its operators: whatever state the old content leaves behind, the
// new object is drawn in the page's own coordinates. `replacement`, when given, stands for the
// old contents.
void AppendOperators(fz_context* ctx, pdf_document* doc, pdf_obj* page, pdf_obj* open,
                     pdf_obj* appended, pdf_obj* replacement) {
    pdf_obj* contents = replacement ? replacement : pdf_dict_get(ctx, page, PDF_NAME(Contents));
    pdf_obj* array = pdf_new_array(ctx, doc, 4);
    fz_try(ctx) {
        pdf_array_push(ctx, array, open);
        if (pdf_is_array(ctx, contents))
            for (int i = 0; i < pdf_array_len(ctx, contents); ++i)
                pdf_array_push(ctx, array, pdf_array_get(ctx, contents, i));
        else if (contents)
            pdf_array_push(ctx, array, contents);
        pdf_array_push(ctx, array, appended);
        pdf_dict_put(ctx, page, PDF_NAME(Contents), array);
    }
    fz_always(ctx) {
        pdf_drop_obj(ctx, array);
    }
    fz_catch(ctx) {
        fz_rethrow(ctx);
    }
}

// Puts the page's contents and resources back after a failed change; when even that fails
// there is nothing better left to do than to say so.
void RestorePage(fz_context* ctx, pdf_obj* page, pdf_obj* contents, pdf_obj* resources) {
    fz_try(ctx) {
        pdf_dict_put(ctx, page, PDF_NAME(Contents), contents);
        pdf_dict_put(ctx, page, PDF_NAME(Resources), resources);
    }
    fz_catch(ctx) {
        fz_warn(ctx, "cannot restore the page: %s", fz_caught_message(ctx));
    }
}

struct AppliedInsert {
    std::string ops;  // as appended, resource names filled in
    // The page's objects after the insertion, read from the appended operators alone, when
    // the objects before it were given and the page's content left them its initial state.
    bool walked = false;
    std::optional<ObjectList> objects;
};

// Appends the insertion's operators. `before`: the page's current objects, when known.
AppliedInsert ApplyInsert(DocumentState& document, int pageObject, const ContentEdit& insert,
                          const PageObjectIndex* before = nullptr) {
    fz_context* ctx = document.ctx();
    pdf_document* doc = document.doc();
    const PageRef page(ctx, doc, pageObject);
    // Content that ends inside a string, an array or an inline image, or that MuPDF stops
    // reading early, would swallow what follows: it is cut where the last operator it runs
    // ends, which changes nothing it draws. Content a hiding wrote is known already.
    bool closed = false;
    std::optional<std::string> drawnPart;
    const ContentEdit* hiding = DrawnHiding(document, page.get(), pageObject);
    if (hiding && hiding->writtenClean) {
        closed = hiding->writtenClosed;
    } else {
        const PageContent old = ReadPageContent(ctx, doc, page.get());
        closed = old.scan.closed;
        if (!old.scan.clean) drawnPart = old.bytes.substr(0, old.scan.drawnEnd);
    }
    std::vector<ResourceName> names(insert.resources.size());
    RunGuarded(ctx, "Cannot add an object to the page", ErrorCode::Page, [&] {
        pdf_flatten_inheritable_page_items(ctx, page.get());
        for (std::size_t i = 0; i < insert.resources.size(); ++i)
            NameResource(ctx, Category(ctx, page.get(), insert.resources[i].kind),
                         insert.resources[i].resource, names[i]);
    });
    AppliedInsert applied;
    std::string& ops = applied.ops;
    ops = "\nQ\n";
    for (std::size_t i = 0; i < insert.snippet.size(); ++i) {
        const char c = insert.snippet[i];
        if (c == '\x01' && i + 1 < insert.snippet.size())
            ops += std::string("/") + names.at(std::size_t(insert.snippet[++i])).data();
        else
            ops += c;
    }
    const NewStream open(document, "q\n");
    const NewStream appended(document, ops);
    std::optional<NewStream> kept;
    if (drawnPart) kept.emplace(document, *drawnPart);
    RunGuarded(ctx, "Cannot add an object to the page", ErrorCode::Page, [&] {
        AppendOperators(ctx, doc, page.get(), open.get(), appended.get(),
                        kept ? kept->get() : nullptr);
    });
    if (before && before->Editable() && !drawnPart && closed) {
        applied.objects = WalkAppendedContent(document.context(), doc, page.get(), appended.get(),
                                              before->Objects());
        applied.walked = true;
    }
    return applied;
}

// Whether MuPDF's interpreter, reading the page's content, runs the appended operators last.
bool DrawsAppended(DocumentState& document, int pageObject, const std::string& ops) {
    fz_context* ctx = document.ctx();
    const ContentScan appended = ScanContent(ctx, document.doc(), nullptr, ops);
    const auto index = ObjectsOfPage(document, pageObject);
    if (!index->Editable()) return true;  // too many objects to tell
    for (const IPageObject::Type type : {IPageObject::Text, IPageObject::Image}) {
        std::vector<std::uint64_t> walked;
        for (const PageObjectRecord& object : index->Objects())
            if (object.type == type && object.ordinal >= 0) walked.push_back(object.signature);
        std::vector<std::uint64_t> expected;
        for (const ScannedOperator& op : appended.operators)
            if (op.kind == KindOf(type)) expected.push_back(op.signature);
        if (expected.size() > walked.size() ||
            !std::equal(expected.rbegin(), expected.rend(), walked.rbegin()))
            return false;
    }
    return true;
}

// Only a page's most recent hiding can be undone, with what was inserted after it: the page's
// edits before it are final, and the copies of the page's content kept to undo them go. What a
// hiding lifted stays known for writing it back.
void SettleEarlierEdits(DocumentState& document, int pageObject, int hiddenId) {
    std::vector<ContentEdit>& edits = document.Edits();
    std::size_t latest = 0;
    while (latest < edits.size() &&
           !(edits[latest].kind == ContentEdit::Hide && edits[latest].pageObject == pageObject &&
             edits[latest].hiddenId == hiddenId))
        ++latest;
    fz_context* ctx = document.ctx();
    for (std::size_t i = latest; i-- > 0;) {
        ContentEdit& edit = edits[i];
        if (edit.pageObject != pageObject) continue;
        if (edit.kind == ContentEdit::Insert) {
            document.DropEdit(edit);
            edits.erase(edits.begin() + std::ptrdiff_t(i));
        } else if (edit.undoable) {
            pdf_drop_obj(ctx, edit.contentsBefore);
            pdf_drop_obj(ctx, edit.resourcesBefore);
            edit.contentsBefore = edit.resourcesBefore = nullptr;
            edit.objectsBefore.reset();
            edit.undoable = false;
        }
    }
}

// Text written back unchanged right after its hiding leaves the page drawing what it drew before,
// the same operators with white space around them: the objects read then stand again, and a
// heavy page is not read anew.
void KeepObjectsOfUndoneHiding(DocumentState& document, int pageObject, int hiddenId) {
    const std::vector<ContentEdit>& edits = document.Edits();
    const auto first = std::find_if(edits.begin(), edits.end(), [&](const ContentEdit& edit) {
        return edit.kind == ContentEdit::Hide && edit.pageObject == pageObject &&
               edit.hiddenId == hiddenId;
    });
    if (first == edits.end() || !first->objectsBefore) return;
    const bool onlyThisHiding = std::all_of(first, edits.end(), [&](const ContentEdit& edit) {
        return edit.pageObject != pageObject ||
               (edit.kind == ContentEdit::Hide && edit.hiddenId == hiddenId && edit.objectsBefore);
    });
    if (!onlyThisHiding) return;
    document.KeepObjects(std::make_shared<const PageObjectIndex>(*first->objectsBefore,
                                                                 document.ContentGeneration()));
}

// After a hiding of text the page draws what it drew before, each hidden show operator replaced
// by one that shows nothing (at `hidden`, by position in the index, with its signature): the
// page's objects are known without reading a heavy page anew.
void KeepObjectsAfterHiding(DocumentState& document, const PageObjectIndex& index,
                            const std::vector<std::pair<int, std::uint64_t>>& hidden) {
    ObjectList objects = index.Objects();
    for (const auto& [position, signature] : hidden) {
        const std::size_t at = std::size_t(position);
        objects.Mutable(at) = HiddenShow(objects[at], signature);
        if (at + 1 < objects.size()) {
            PageObjectRecord& next = objects.Mutable(at + 1);
            next.joinsPrevious = next.spaceBefore = false;
        }
    }
    document.KeepObjects(std::make_shared<const PageObjectIndex>(
        index.PageObject(), document.ContentGeneration(), std::move(objects)));
}

void WriteRestoredContent(DocumentState& document, pdf_obj* page, const std::string& bytes) {
    const NewStream stream(document, bytes);
    fz_context* ctx = document.ctx();
    RunGuarded(ctx, "Cannot write the text back", ErrorCode::Page,
               [&] { pdf_dict_put(ctx, page, PDF_NAME(Contents), stream.get()); });
}

void AfterRestore(DocumentState& document, int pageObject, int hiddenId) {
    document.ContentChanged();
    KeepObjectsOfUndoneHiding(document, pageObject, hiddenId);
    ReleaseUnusedEditorStreams(document);
}

}  // namespace

void HideRecordedObjects(DocumentState& document, const PageObjectIndex& index,
                         const std::vector<int>& positions, int hiddenId) {
    if (index.Generation() != document.ContentGeneration())
        ThrowEngineError("The page changed since its objects were read", ErrorCode::Argument);
    const auto& objects = index.Objects();
    if (positions.empty()) ThrowEngineError("Nothing to hide", ErrorCode::Argument);
    for (int position : positions) {
        if (position < 0 || std::size_t(position) >= objects.size())
            ThrowEngineError("Page object index outside the page", ErrorCode::Argument);
        if (std::count(positions.begin(), positions.end(), position) > 1)
            ThrowEngineError("An object to hide is named twice", ErrorCode::Argument);
        if (!objects[std::size_t(position)].liftable)
            ThrowEngineError("The object is not drawn by the page's own content",
                             ErrorCode::Unsupported);
    }
    fz_context* ctx = document.ctx();
    pdf_document* doc = document.doc();
    const PageRef page(ctx, doc, index.PageObject());
    const auto isOperator = [](const PageObjectRecord& object) { return object.ordinal >= 0; };
    const PageContent content =
        ReadPageContent(ctx, doc, page.get(),
                        std::size_t(std::count_if(objects.begin(), objects.end(), isOperator)));

    // Every operator is found before anything changes.
    std::vector<SpanEdit> edits;
    std::vector<const ScannedOperator*> hidden;
    std::vector<std::pair<int, std::uint64_t>> shownNothing;  // text, by position
    std::vector<std::size_t> editOfPart;                      // text, by lifted part
    ContentEdit hiding;
    hiding.kind = ContentEdit::Hide;
    hiding.pageObject = index.PageObject();
    hiding.hiddenId = hiddenId;
    const bool onlyText = std::all_of(positions.begin(), positions.end(), [&](int position) {
        return objects[std::size_t(position)].type == IPageObject::Text;
    });
    // Only text comes back as it was: hidden pictures return as new objects.
    if (onlyText) hiding.objectsBefore = document.KnownObjects(index.PageObject());
    for (const IPageObject::Type type : {IPageObject::Text, IPageObject::Image}) {
        const bool wanted = std::any_of(positions.begin(), positions.end(), [&](int position) {
            return objects[std::size_t(position)].type == type;
        });
        if (!wanted) continue;
        const auto agreed = AgreedOperators(content.scan, objects, type);
        if (agreed.empty())
            ThrowEngineError("The object is not found in the page's content",
                             ErrorCode::Unsupported);
        for (int position : positions) {
            const PageObjectRecord& record = objects[std::size_t(position)];
            if (record.type != type) continue;
            const ScannedOperator* op = agreed.at(std::size_t(record.ordinal));
            hidden.push_back(op);
            edits.push_back(
                {op->start, op->end, type == IPageObject::Text ? record.shown->replacement : ""});
            if (type != IPageObject::Text) continue;
            LiftedText lifted = LiftedTextOf(record);
            lifted.ordinal = record.ordinal;
            lifted.original = content.bytes.substr(op->start, op->end - op->start);
            lifted.replacement = record.shown->replacement;
            lifted.hiddenSignature = ShowSignature(ctx, doc, record.shown->replacement);
            shownNothing.emplace_back(position, lifted.hiddenSignature);
            editOfPart.push_back(edits.size() - 1);
            hiding.lifted.push_back(std::move(lifted));
        }
    }
    const std::string rewritten = ReplaceSpans(content.bytes, edits);
    for (std::size_t part = 0; part < hiding.lifted.size(); ++part)
        hiding.lifted[part].placedAt = PlacedAt(edits, editOfPart[part]);
    hiding.writtenLength = rewritten.size();
    hiding.writtenClean = content.scan.clean;
    hiding.writtenClosed = content.scan.closed;
    const std::vector<std::string> unusedImages =
        UnreachedImages(ctx, page.get(), index, positions, hidden, content.scan);

    try {
        const NewStream stream(document, rewritten);
        hiding.written = pdf_to_num(ctx, stream.get());
        RunGuarded(ctx, "Cannot hide the object", ErrorCode::Page, [&] {
            pdf_flatten_inheritable_page_items(ctx, page.get());
            hiding.contentsBefore =
                pdf_keep_obj(ctx, pdf_dict_get(ctx, page.get(), PDF_NAME(Contents)));
            hiding.resourcesBefore =
                pdf_deep_copy_obj(ctx, pdf_dict_get(ctx, page.get(), PDF_NAME(Resources)));
            hiding.undoable = true;
            pdf_dict_put(ctx, page.get(), PDF_NAME(Contents), stream.get());
            DropXObjects(ctx, page.get(), unusedImages);
        });
    } catch (...) {
        document.DropEdit(hiding);
        ReleaseUnusedEditorStreams(document);
        throw;
    }
    document.Edits().push_back(std::move(hiding));
    document.ContentChanged();
    if (onlyText) KeepObjectsAfterHiding(document, index, shownNothing);
    SettleEarlierEdits(document, index.PageObject(), hiddenId);
    ReleaseUnusedEditorStreams(document);
}

void UndoLastHiding(DocumentState& document, int pageObject) {
    std::vector<ContentEdit>& edits = document.Edits();
    int topId = -1;
    for (const ContentEdit& edit : edits)
        if (edit.kind == ContentEdit::Hide && edit.pageObject == pageObject) topId = edit.hiddenId;
    std::size_t first = edits.size();
    for (std::size_t i = 0; i < edits.size() && first == edits.size(); ++i)
        if (edits[i].kind == ContentEdit::Hide && edits[i].pageObject == pageObject &&
            edits[i].hiddenId == topId)
            first = i;
    if (first == edits.size() || !edits[first].undoable) return;

    fz_context* ctx = document.ctx();
    pdf_document* doc = document.doc();
    const ContentEdit& restore = edits[first];
    const PageRef page(ctx, doc, pageObject);
    RunGuarded(ctx, "Cannot undo the hiding", ErrorCode::Page, [&] {
        pdf_dict_put(ctx, page.get(), PDF_NAME(Contents), restore.contentsBefore);
        pdf_dict_put(ctx, page.get(), PDF_NAME(Resources), restore.resourcesBefore);
    });
    for (std::size_t i = first + 1; i < edits.size(); ++i)
        if (edits[i].kind == ContentEdit::Insert && edits[i].pageObject == pageObject)
            ApplyInsert(document, pageObject, edits[i]);
    document.ContentChanged();
    for (std::size_t i = edits.size(); i-- > first;)
        if (edits[i].kind == ContentEdit::Hide && edits[i].pageObject == pageObject &&
            edits[i].hiddenId == topId) {
            document.DropEdit(edits[i]);
            edits.erase(edits.begin() + std::ptrdiff_t(i));
        }
    ReleaseUnusedEditorStreams(document);
}

LiftedFont LiftedFontOf(DocumentState& document, int pageObject, int hiddenId) {
    LiftedFont lifted;
    if (hiddenId == -1) return lifted;
    for (const ContentEdit& edit : document.Edits())
        if (edit.kind == ContentEdit::Hide && edit.pageObject == pageObject &&
            edit.hiddenId == hiddenId)
            for (const LiftedText& part : edit.lifted)
                if (part.font && part.font->desc) lifted.parts.push_back(&part);
    if (lifted.parts.empty()) return lifted;
    fz_context* ctx = document.ctx();
    const PageRef page(ctx, document.doc(), pageObject);
    const char* name = lifted.parts.front()->font->resourceName.c_str();
    RunGuarded(ctx, "Cannot read the page's fonts", ErrorCode::Page, [&] {
        pdf_obj* fonts = pdf_dict_getp(ctx, page.get(), "Resources/Font");
        lifted.resource = pdf_dict_gets(ctx, fonts, name);
    });
    return lifted;
}

bool RestoreHiddenText(DocumentState& document, int pageObject, int hiddenId) {
    std::vector<const LiftedText*> parts;
    for (const ContentEdit& edit : document.Edits())
        if (edit.kind == ContentEdit::Hide && edit.pageObject == pageObject &&
            edit.hiddenId == hiddenId)
            for (const LiftedText& part : edit.lifted) parts.push_back(&part);
    if (parts.empty()) return false;
    fz_context* ctx = document.ctx();
    pdf_document* doc = document.doc();
    const PageRef page(ctx, doc, pageObject);
    std::vector<SpanEdit> edits;
    // Right after the hiding its parts are where it put them, in the content it wrote.
    const ContentEdit* hiding = DrawnHiding(document, page.get(), pageObject);
    if (hiding && hiding->hiddenId == hiddenId && hiding->lifted.size() == parts.size()) {
        // Nothing else changed since: when the hiding hid text alone, the content it replaced
        // is the content with the text back, and a heavy page's content is neither copied nor
        // written anew.
        if (hiding->undoable && hiding->contentsBefore && hiding->objectsBefore) {
            RunGuarded(ctx, "Cannot write the text back", ErrorCode::Page, [&] {
                pdf_dict_put(ctx, page.get(), PDF_NAME(Contents), hiding->contentsBefore);
            });
            AfterRestore(document, pageObject, hiddenId);
            return true;
        }
        pdf_obj* contents = nullptr;
        RunGuarded(ctx, "Cannot read the page's content", ErrorCode::Page,
                   [&] { contents = pdf_dict_get(ctx, page.get(), PDF_NAME(Contents)); });
        std::string bytes = ReadContent(ctx, doc, contents);
        for (const LiftedText& part : hiding->lifted) {
            const std::size_t length = part.replacement.size();
            if (part.placedAt > bytes.size() ||
                bytes.compare(part.placedAt, length, part.replacement) != 0)
                break;
            edits.push_back({part.placedAt, part.placedAt + length, part.original});
        }
        if (edits.size() == parts.size()) {
            WriteRestoredContent(document, page.get(), ReplaceSpans(bytes, edits));
            AfterRestore(document, pageObject, hiddenId);
            return true;
        }
        edits.clear();
    }
    const PageContent content = ReadPageContent(ctx, doc, page.get());
    std::vector<const ScannedOperator*> shows;
    for (const ScannedOperator& op : content.scan.operators)
        if (op.kind == ScannedOperator::Show) shows.push_back(&op);
    for (const LiftedText* part : parts) {
        if (part->ordinal < 0 || std::size_t(part->ordinal) >= shows.size()) return false;
        // The replacement, possibly several operators, ends with the show operator.
        const ScannedOperator& op = *shows[std::size_t(part->ordinal)];
        const std::size_t length = part->replacement.size();
        if (op.signature != part->hiddenSignature || op.end < length ||
            content.bytes.compare(op.end - length, length, part->replacement) != 0)
            return false;
        edits.push_back({op.end - length, op.end, part->original});
    }
    WriteRestoredContent(document, page.get(), ReplaceSpans(content.bytes, edits));
    AfterRestore(document, pageObject, hiddenId);
    return true;
}

void InsertContent(DocumentState& document, int pageObject, ContentEdit insert) {
    insert.kind = ContentEdit::Insert;
    insert.pageObject = pageObject;
    fz_context* ctx = document.ctx();
    const PageRef page(ctx, document.doc(), pageObject);
    pdf_obj* contentsBefore = nullptr;
    pdf_obj* resourcesBefore = nullptr;
    bool changed = false;
    try {
        RunGuarded(ctx, "Cannot add an object to the page", ErrorCode::Page, [&] {
            pdf_flatten_inheritable_page_items(ctx, page.get());
            contentsBefore = pdf_keep_obj(ctx, pdf_dict_get(ctx, page.get(), PDF_NAME(Contents)));
            resourcesBefore =
                pdf_deep_copy_obj(ctx, pdf_dict_get(ctx, page.get(), PDF_NAME(Resources)));
        });
        changed = true;
        const auto before = document.KnownObjects(pageObject);
        AppliedInsert applied = ApplyInsert(document, pageObject, insert, before.get());
        document.ContentChanged();
        // A heavy page is not read anew for a line written on it.
        if (applied.walked)
            document.KeepObjects(std::make_shared<const PageObjectIndex>(
                pageObject, document.ContentGeneration(), std::move(applied.objects)));
        if (!DrawsAppended(document, pageObject, applied.ops))
            ThrowEngineError("The page's content keeps new objects from being drawn",
                             ErrorCode::Unsupported);
    } catch (...) {
        if (changed) {
            RestorePage(ctx, page.get(), contentsBefore, resourcesBefore);
            document.ContentChanged();
        }
        pdf_drop_obj(ctx, contentsBefore);
        pdf_drop_obj(ctx, resourcesBefore);
        document.DropEdit(insert);
        ReleaseUnusedEditorStreams(document);
        throw;
    }
    pdf_drop_obj(ctx, contentsBefore);
    pdf_drop_obj(ctx, resourcesBefore);
    document.Edits().push_back(std::move(insert));
    ReleaseUnusedEditorStreams(document);
}

}  // namespace Kestrix::PDF::Pdfium
