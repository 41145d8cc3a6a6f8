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

class PresentationStatistic;

// Entry point of the full-screen presentation mode. This build has no slide-show window yet:
// EnterSlideShow logs the request and shows nothing, so SlideShowClosed is never emitted.
class PresentationController : public QObject {
    Q_OBJECT
public:
    explicit PresentationController(const std::shared_ptr<IPDFProvider>& engine);
    ~PresentationController() override;

    // The same provider for every call, whether or not a slide show is open.
    std::shared_ptr<Statistics::IStatisticProvider> GetStatisticProvider() const;

    void EnterSlideShow(int documentId, int page);

signals:
    // The page shown last, after the slide-show window has gone.
    void SlideShowClosed(int page);

private:
    std::shared_ptr<IPDFProvider> m_engine;
    std::shared_ptr<PresentationStatistic> m_statistic;
};

}  // namespace Kestrix::PDF::Presentation
