#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace Kestrix::PDF {

class IPDFProvider;

// Pages copied in one document for pasting into the same or another one. The copies live in a
// scratch engine document that no tab shows, so a paste still works after the source document
// was changed or closed. GUI thread only.
class PagesClipboard {
public:
    explicit PagesClipboard(std::shared_ptr<IPDFProvider> engine);
    ~PagesClipboard();
    PagesClipboard(const PagesClipboard&) = delete;
    PagesClipboard& operator=(const PagesClipboard&) = delete;

    // Replaces the held pages by copies of the listed pages of the source document, in list
    // order. When the copy cannot be made the clipboard is left empty.
    void AddToClipboard(const std::int64_t& srcDocId, const std::vector<std::uint32_t>& pages);
    // The scratch document's id, or -1 (with an error in the log) when nothing is held.
    std::int64_t GetClipboardDocId() const;

private:
    void Release();

    std::int64_t m_clipboardDocId = -1;
    std::shared_ptr<IPDFProvider> m_engine;
};

}  // namespace Kestrix::PDF
