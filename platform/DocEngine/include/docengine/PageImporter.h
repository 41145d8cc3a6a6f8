#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "docengine/IDocument.h"

namespace Kestrix::PDF::Pdfium {

// Copies pages, with their annotations, between documents (or within one).
class IPageImporter {
public:
    virtual ~IPageImporter() = default;
    // Copies the listed source pages, in list order, to consecutive positions of `destination`
    // starting at `index`. Throws Kestrix::Exception (ErrorCode::Argument) for a page or index
    // outside the documents; nothing is copied then.
    virtual void ImportPages(IDocument& source, IDocument& destination,
                             const std::vector<std::uint32_t>& pages, int index) = 0;
    virtual void ImportAllPages(IDocument& source, IDocument& destination, int index) = 0;
};

std::unique_ptr<IPageImporter> CreatePageImporter();

// Gathers the document's bookmarks under one new item titled `title` that leads to its first
// page, as an import of a whole document gathers that document's bookmarks. Nothing happens
// when it has none. Throws Kestrix::Exception when its outline cannot be changed.
void NestOutline(IDocument& document, const std::string& title);

}  // namespace Kestrix::PDF::Pdfium
