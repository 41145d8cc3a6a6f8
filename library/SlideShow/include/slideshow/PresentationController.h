#pragma once

#include <QObject>
#include <memory>

namespace Kestrix::PDF {
class IPDFProvider;
namespace Statistics {
class IStatisticProvider;
}
}  // namespace Kestrix::PDF

namespace Kestrix::PDF::Presentation {

// Entry point of the full-screen presentation mode: one per application. It builds the
// slide-show window and its page model on demand and reports the page shown last when the
// window goes.
class PresentationController : public QObject {
    Q_OBJECT
public:
    explicit PresentationController(const std::shared_ptr<IPDFProvider>& provider);
    // A slide show still open is ended without SlideShowClosed: its owner is going away.
    ~PresentationController() override;

    // The same provider for every call, whether or not a slide show is open.
    std::shared_ptr<Statistics::IStatisticProvider> GetStatisticProvider() const;

    // Opens the document's slide show at the zero-based page, or raises the open one.
    // Throws std::logic_error for a negative document id.
    void EnterSlideShow(int documentId, int page);

signals:
    // Once per slide show, after its window has hidden and its rotations were undone.
    void SlideShowClosed(int pageIndex);

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;

    void onWindowHidden();
};

}  // namespace Kestrix::PDF::Presentation
