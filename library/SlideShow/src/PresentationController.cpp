#include "slideshow/PresentationController.h"

#include <glog/logging.h>

#include "../Statistic/PresentationStatistic.h"

namespace Kestrix::PDF::Presentation {

PresentationController::PresentationController(const std::shared_ptr<IPDFProvider>& engine)
    : m_engine(engine), m_statistic(std::make_shared<PresentationStatistic>()) {}

PresentationController::~PresentationController() = default;

std::shared_ptr<Statistics::IStatisticProvider> PresentationController::GetStatisticProvider()
    const {
    return m_statistic;
}

void PresentationController::EnterSlideShow(int documentId, int page) {
    LOG(WARNING) << "Presentation mode is not available in this build; document " << documentId
                 << ", page " << page << " stays in the main window";
}

}  // namespace Kestrix::PDF::Presentation
