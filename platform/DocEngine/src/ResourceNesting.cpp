#include "ResourceNesting.h"

#include <map>
#include <string>
#include <vector>

#include "EngineContext.h"
#include "docengine/EngineError.h"

namespace Kestrix::PDF::Pdfium {

namespace {

// Runs MuPDF calls that may fail without failing the walk.
template <class Calls>
void TryGuarded(fz_context* ctx, Calls&& calls) {
    fz_try(ctx) {
        calls();
    }
    fz_catch(ctx) {}
}

// The resource dictionaries one dictionary leads to: those of its forms and of its patterns.
// An entry that cannot be read leads nowhere; MuPDF reports it when it draws.
std::vector<pdf_obj*> NestedResources(fz_context* ctx, pdf_obj* resources) {
    std::vector<pdf_obj*> nested;
    for (pdf_obj* kind : {PDF_NAME(XObject), PDF_NAME(Pattern)}) {
        int count = 0;
        pdf_obj* entries = nullptr;
        TryGuarded(ctx, [&] {
            entries = pdf_dict_get(ctx, resources, kind);
            count = pdf_dict_len(ctx, entries);
        });
        for (int i = 0; i < count; ++i) {
            pdf_obj* inner = nullptr;
            TryGuarded(ctx, [&] {
                inner = pdf_dict_get(ctx, pdf_dict_get_val(ctx, entries, i), PDF_NAME(Resources));
                if (!pdf_is_dict(ctx, inner)) inner = nullptr;
            });
            if (inner) nested.push_back(inner);
        }
    }
    return nested;
}

// A dictionary being walked: what it leads to, how far the walk got, the deepest below it.
struct Frame {
    pdf_obj* resources;
    std::vector<pdf_obj*> nested;
    std::size_t next = 0;
    int height = 0;
};

}  // namespace

void CheckResourceNesting(fz_context* ctx, pdf_obj* page) {
    pdf_obj* root = nullptr;
    TryGuarded(ctx, [&] { root = pdf_dict_get_inheritable(ctx, page, PDF_NAME(Resources)); });
    if (!root || !pdf_is_dict(ctx, root)) return;
    // Heights of the dictionaries walked to their end; -1 marks one on the current chain, a
    // loop that MuPDF breaks as well.
    std::map<pdf_obj*, int> heights;
    std::vector<Frame> chain;
    const auto enter = [&](pdf_obj* resources) {
        heights[resources] = -1;
        chain.push_back({resources, NestedResources(ctx, resources)});
    };
    enter(root);
    while (!chain.empty()) {
        Frame& frame = chain.back();
        if (frame.next == frame.nested.size()) {
            const int height = frame.height + 1;
            heights[frame.resources] = height;
            chain.pop_back();
            if (!chain.empty()) chain.back().height = std::max(chain.back().height, height);
            continue;
        }
        pdf_obj* inner = frame.nested[frame.next++];
        const auto known = heights.find(inner);
        const int below = known == heights.end() ? 0 : std::max(known->second, 0);
        if (int(chain.size()) + below > kMaxResourceNesting)
            ThrowEngineError("Cannot load page: forms or patterns nest deeper than " +
                                 std::to_string(kMaxResourceNesting) + " levels",
                             ErrorCode::Page);
        if (known == heights.end())
            enter(inner);
        else
            frame.height = std::max(frame.height, below);
    }
}

}  // namespace Kestrix::PDF::Pdfium
