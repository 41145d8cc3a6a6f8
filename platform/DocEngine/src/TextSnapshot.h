#pragma once

#include <vector>

#include "docengine/ITextObject.h"

namespace Kestrix::PDF::Pdfium {

// Page text as plain data: symbols whose index equals their position.
class TextSnapshot : public ITextObject {
public:
    explicit TextSnapshot(std::vector<SymbolDesc> symbols);

    TransformMatrix GetMatrix() const override { return {}; }
    int GetSymbolCount() const override { return int(m_symbols.size()); }
    SymbolDesc GetSymbol(int index) const override;
    std::u16string GetText(int first, int last) const override;
    std::vector<SearchResultInfo> Find(const std::u16string& text, int options) const override;

private:
    std::vector<SymbolDesc> m_symbols;
};

}  // namespace Kestrix::PDF::Pdfium
