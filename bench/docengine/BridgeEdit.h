#pragma once

#include <documenthub/DocumentHub.h>

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Kestrix::PDF::Pdfium::Bench {

// A document open in the program's engine bridge, its text runs lifted and written back the way
// the page model does it: a lift is the bridge's one request, a write-back the page model's text
// object writing itself in a document task on the bridge's worker. Needs a QGuiApplication (the
// text object's font).
class BridgeEdit {
public:
    using Edit = std::function<std::u16string(const std::u16string&)>;

    explicit BridgeEdit(const std::string& file);
    ~BridgeEdit();
    BridgeEdit(const BridgeEdit&) = delete;
    BridgeEdit& operator=(const BridgeEdit&) = delete;

    int PageCount();
    // A point just inside the first glyph of every text run of the page.
    std::vector<std::pair<double, double>> RunStarts(std::uint32_t page);
    // Lifts the run a click at the point reaches and writes it back, as `edit` makes it of the
    // lifted text when given. The lifted text, or nothing when no run is there. Throws
    // std::runtime_error with the engine's reason when the lift is refused or fails.
    std::optional<std::u16string> LiftAndWriteBack(std::uint32_t page, double x, double y,
                                                   const Edit& edit = {});
    void UndoLastHiding(std::uint32_t page);
    bool SaveAs(const std::string& path);

private:
    void Run(std::function<void(std::shared_ptr<IDocument>&)> work);

    DocumentHub m_hub;
    std::int64_t m_id = -1;
};

}  // namespace Kestrix::PDF::Pdfium::Bench
