#include "EditorStreams.h"

#include <glog/logging.h>

#include <algorithm>
#include <set>

#include "FreedMemory.h"
#include "docengine/EngineError.h"

namespace Kestrix::PDF::Pdfium {

namespace {

// Deeper page trees than this are not walked; their streams are kept.
constexpr int kMaxTreeDepth = 64;
// Streams the edited pages no longer draw wait to be freed while they hold less than this
// together: only reading every page tells that no other page draws them (a copy of an edited
// page does), which on a long document takes longer than the edit itself.
constexpr std::int64_t kWaitingBytes = 8 << 20;
// Documents of up to so many pages are read at once.
constexpr int kPagesReadAtOnce = 100;

void NoteStreamsOf(fz_context* ctx, pdf_obj* contents, std::set<int>& used) {
    if (pdf_is_array(ctx, contents))
        for (int i = 0, n = pdf_array_len(ctx, contents); i < n; ++i)
            used.insert(pdf_to_num(ctx, pdf_array_get(ctx, contents, i)));
    else if (contents)
        used.insert(pdf_to_num(ctx, contents));
}

// The content streams of the page with the object number.
void NotePageStreams(fz_context* ctx, pdf_document* doc, int number, std::set<int>& used) {
    pdf_obj* page = pdf_new_indirect(ctx, doc, number, 0);
    fz_try(ctx) {
        NoteStreamsOf(ctx, pdf_dict_get(ctx, page, PDF_NAME(Contents)), used);
    }
    fz_always(ctx) {
        pdf_drop_obj(ctx, page);
    }
    fz_catch(ctx) {
        fz_rethrow(ctx);
    }
}

// The content streams of every page under `node`; false when the tree is too deep to tell.
bool NoteTreeStreams(fz_context* ctx, pdf_obj* node, int depth, std::set<int>& visited,
                     std::set<int>& used) {
    if (depth > kMaxTreeDepth) return false;
    const int number = pdf_to_num(ctx, node);
    if (number > 0 && !visited.insert(number).second) return true;
    pdf_obj* kids = pdf_dict_get(ctx, node, PDF_NAME(Kids));
    if (!pdf_is_array(ctx, kids)) {
        NoteStreamsOf(ctx, pdf_dict_get(ctx, node, PDF_NAME(Contents)), used);
        return true;
    }
    for (int i = 0, n = pdf_array_len(ctx, kids); i < n; ++i)
        if (!NoteTreeStreams(ctx, pdf_array_get(ctx, kids, i), depth + 1, visited, used))
            return false;
    return true;
}

// The stored length of the editor's streams not in `used`.
std::int64_t BytesNotIn(fz_context* ctx, pdf_document* doc, const std::vector<int>& streams,
                        const std::set<int>& used) {
    std::int64_t bytes = 0;
    for (int number : streams) {
        if (used.count(number)) continue;
        pdf_obj* stream = pdf_new_indirect(ctx, doc, number, 0);
        fz_try(ctx) {
            bytes += std::max(0, pdf_dict_get_int(ctx, stream, PDF_NAME(Length)));
        }
        fz_always(ctx) {
            pdf_drop_obj(ctx, stream);
        }
        fz_catch(ctx) {
            fz_rethrow(ctx);
        }
    }
    return bytes;
}

// `waiting`: whether streams the edited pages do not draw may wait (see kWaitingBytes).
void FreeUnusedStreams(DocumentState& document, bool waiting);

}  // namespace

pdf_obj* AddEditorStream(DocumentState& document, const std::string& bytes) {
    fz_context* ctx = document.ctx();
    pdf_obj* stream = nullptr;
    RunGuarded(ctx, "Cannot write the page's content", ErrorCode::Page, [&] {
        fz_buffer* buffer = fz_new_buffer_from_copied_data(
            ctx, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
        fz_try(ctx) {
            stream = pdf_add_stream(ctx, document.doc(), buffer, nullptr, 0);
        }
        fz_always(ctx) {
            fz_drop_buffer(ctx, buffer);
        }
        fz_catch(ctx) {
            fz_rethrow(ctx);
        }
    });
    try {
        document.EditorStreams().push_back(pdf_to_num(ctx, stream));
    } catch (...) {
        pdf_drop_obj(ctx, stream);
        throw;
    }
    return stream;
}

void ReleaseUnusedEditorStreams(DocumentState& document) {
    FreeUnusedStreams(document, true);
    HandBackFreedMemory();
}

void ReleaseEveryUnusedEditorStream(DocumentState& document) {
    FreeUnusedStreams(document, false);
}

namespace {

void FreeUnusedStreams(DocumentState& document, bool waiting) {
    std::vector<int>& streams = document.EditorStreams();
    if (streams.empty()) return;
    fz_context* ctx = document.ctx();
    pdf_document* doc = document.doc();
    std::set<int> used;
    bool complete = false;
    try {
        RunGuarded(ctx, "Cannot read the pages' content", ErrorCode::Page, [&] {
            for (const ContentEdit& edit : document.Edits())
                if (edit.undoable) NoteStreamsOf(ctx, edit.contentsBefore, used);
            for (int removed : document.RemovedPages()) NotePageStreams(ctx, doc, removed, used);
            // The edited pages often use every stream: then the whole tree need not be read
            // (on a long document, loading every page object takes long).
            for (const ContentEdit& edit : document.Edits())
                NotePageStreams(ctx, doc, edit.pageObject, used);
            if (std::all_of(streams.begin(), streams.end(),
                            [&](int number) { return used.count(number) > 0; }) ||
                (waiting && pdf_count_pages(ctx, doc) > kPagesReadAtOnce &&
                 BytesNotIn(ctx, doc, streams, used) < kWaitingBytes))
                return;
            std::set<int> visited;
            complete = NoteTreeStreams(ctx, pdf_dict_getp(ctx, pdf_trailer(ctx, doc), "Root/Pages"),
                                       0, visited, used);
        });
    } catch (const std::exception& error) {
        LOG(WARNING) << "Superseded page content is kept: " << error.what();
        return;
    }
    if (!complete) return;
    const auto unused = std::stable_partition(streams.begin(), streams.end(),
                                              [&](int number) { return used.count(number) > 0; });
    for (auto it = unused; it != streams.end(); ++it) {
        const int number = *it;
        fz_try(ctx) {
            pdf_delete_object(ctx, doc, number);
        }
        fz_catch(ctx) {
            LOG(WARNING) << "Cannot free a superseded content stream: " << fz_caught_message(ctx);
        }
    }
    streams.erase(unused, streams.end());
}

}  // namespace

}  // namespace Kestrix::PDF::Pdfium
