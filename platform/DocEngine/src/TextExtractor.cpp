#include "TextExtractor.h"

#include <algorithm>
#include <vector>

#include "StoppableDevice.h"
#include "docengine/EngineError.h"

namespace Kestrix::PDF::Pdfium {

namespace {

SymbolDesc ToSymbol(const fz_stext_char& ch, const fz_matrix& toPage) {
    const fz_point origin = fz_transform_point(ch.origin, toPage);
    const fz_rect box = fz_transform_rect(fz_rect_from_quad(ch.quad), toPage);
    SymbolDesc symbol;
    symbol.charCode = std::uint32_t(ch.c);
    symbol.originX = origin.x;
    symbol.originY = origin.y;
    symbol.left = box.x0;
    symbol.right = box.x1;
    symbol.top = box.y1;
    symbol.bottom = box.y0;
    return symbol;
}

// A zero-width symbol at the end of `last`, on its base line.
SymbolDesc LineBreak(const SymbolDesc& last, std::uint32_t code) {
    SymbolDesc symbol = last;
    symbol.charCode = code;
    symbol.originX = last.right;
    symbol.left = last.right;
    return symbol;
}

void AppendLine(const fz_stext_line& line, const fz_matrix& toPage,
                std::vector<SymbolDesc>& symbols) {
    const std::size_t first = symbols.size();
    for (const fz_stext_char* ch = line.first_char; ch; ch = ch->next)
        symbols.push_back(ToSymbol(*ch, toPage));
    // Every symbol of a line shares one base line, so that lines are told apart by origin y.
    for (std::size_t i = first + 1; i < symbols.size(); ++i)
        symbols[i].originY = symbols[first].originY;
}

// An upper bound of the symbols below: every character plus two line-break symbols a line.
std::size_t SymbolCapacity(fz_stext_page* text) {
    std::size_t count = 0;
    for (const fz_stext_block* block = text->first_block; block; block = block->next) {
        if (block->type != FZ_STEXT_BLOCK_TEXT) continue;
        for (const fz_stext_line* line = block->u.t.first_line; line; line = line->next) {
            count += 2;
            for (const fz_stext_char* ch = line->first_char; ch; ch = ch->next) ++count;
        }
    }
    return count;
}

std::vector<SymbolDesc> CollectSymbols(fz_stext_page* text, const fz_matrix& toPage) {
    std::vector<SymbolDesc> symbols;
    symbols.reserve(SymbolCapacity(text));
    for (const fz_stext_block* block = text->first_block; block; block = block->next) {
        if (block->type != FZ_STEXT_BLOCK_TEXT) continue;
        for (const fz_stext_line* line = block->u.t.first_line; line; line = line->next) {
            if (!line->first_char) continue;
            if (!symbols.empty()) {
                const SymbolDesc last = symbols.back();
                symbols.push_back(LineBreak(last, 13));
                symbols.push_back(LineBreak(last, 10));
            }
            AppendLine(*line, toPage, symbols);
        }
    }
    for (std::size_t i = 0; i < symbols.size(); ++i) symbols[i].index = std::int32_t(i);
    return symbols;
}

}  // namespace

std::shared_ptr<TextSnapshot> ExtractText(const Page& page) {
    fz_context* ctx = page.ctx();
    const fz_matrix toPage = page.DeviceToPageSpace();
    fz_stext_page* text = nullptr;
    // The page's own content only: annotations and form fields are not part of its text.
    RunGuarded(ctx, "Cannot read the page text", ErrorCode::Page, [&] {
        fz_device* device = nullptr;
        fz_var(device);
        fz_try(ctx) {
            // Like other readers, text outside the visible box (crop box within media box)
            // is no part of the page.
            fz_stext_options options = {};
            options.flags = FZ_STEXT_MEDIABOX_CLIP;
            text = fz_new_stext_page(ctx, pdf_bound_page(ctx, page.page()));
            device = fz_new_stext_device(ctx, text, &options);
            // Reading a page's text can take as long as drawing it: it stops as drawing does.
            WatchForAbort(device, nullptr);
            pdf_run_page_contents(ctx, page.page(), device, fz_identity, nullptr);
            fz_close_device(ctx, device);
        }
        fz_always(ctx) {
            StopWatching();
            fz_drop_device(ctx, device);
        }
        fz_catch(ctx) {
            fz_drop_stext_page(ctx, text);
            fz_rethrow(ctx);
        }
    });
    std::vector<SymbolDesc> symbols;
    try {
        symbols = CollectSymbols(text, toPage);
    } catch (...) {
        fz_drop_stext_page(ctx, text);
        throw;
    }
    fz_drop_stext_page(ctx, text);
    return std::make_shared<TextSnapshot>(std::move(symbols));
}

}  // namespace Kestrix::PDF::Pdfium
