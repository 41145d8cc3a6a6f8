#pragma once

#include <string>
#include <vector>

#include "docengine/Records.h"

namespace Kestrix::PDF::Pdfium {

// The text of one page as a snapshot taken on the engine thread. It holds no engine handles, so
// any thread may read it while the document goes on changing.
class ITextObject {
public:
    virtual ~ITextObject() = default;
    virtual TransformMatrix GetMatrix() const = 0;
    virtual int GetSymbolCount() const = 0;
    // Throws Kestrix::Exception for an index outside 0..count-1.
    virtual SymbolDesc GetSymbol(int index) const = 0;
    // Text of the symbols first..last (both included, clipped to the text, either order).
    virtual std::u16string GetText(int first, int last) const = 0;
    // Case-insensitive, non-overlapping matches in symbol order. `options` 0 is the only kind.
    virtual std::vector<SearchResultInfo> Find(const std::u16string& text, int options) const = 0;
};

}  // namespace Kestrix::PDF::Pdfium
