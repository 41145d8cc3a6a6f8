#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace Kestrix::PDF {

class GuiRelay;
class IPDFProvider;

// Pages copied in one document for pasting into the same or another one. The copies live in a
// scratch engine document that no tab shows, so a paste still works after the source document
// was changed or closed. GUI thread only.
class PagesClipboard {
public:
    PagesClipboard(std::shared_ptr<IPDFProvider> engine, std::shared_ptr<GuiRelay> relay);
    ~PagesClipboard();
    PagesClipboard(const PagesClipboard&) = delete;
    PagesClipboard& operator=(const PagesClipboard&) = delete;

    // Replaces the held pages by copies of the listed pages of the source document, in list
    // order, on the engine's worker; `done` runs on the GUI thread once they are held. When the
    // copy cannot be made the clipboard is left empty. The copy is queued on the worker before
    // anything asked for after this call (closing the source, say). One copy at a time: the next
    // one is asked for after `done`.
    void AddToClipboard(std::int64_t srcDocId, const std::vector<std::uint32_t>& pages,
                        std::function<void()> done);
    // The scratch document's id, or -1 (with an error in the log) when nothing is held.
    std::int64_t GetClipboardDocId() const;

private:
    // Has the engine make the empty document the next copy goes into.
    void PrepareSpare();
    void CopyInto(std::int64_t scratchId, std::int64_t srcDocId,
                  const std::vector<std::uint32_t>& pages, std::function<void()> done);
    void Release();

    std::int64_t m_clipboardDocId = -1;
    // Made ahead, so that a copy needs no answer of the engine before it is queued.
    std::int64_t m_spareId = -1;
    bool m_spareComing = false;
    // A copy asked for before the spare document came.
    std::function<void()> m_waitingCopy;
    std::shared_ptr<IPDFProvider> m_engine;
    std::shared_ptr<GuiRelay> m_relay;
};

}  // namespace Kestrix::PDF
