/*
 * Fits a page into the print target, has the provider render it at that size, waits for the image
 * and turns it if needed. Failures are logged and become a null image, so one bad page does not
 * end the job.
 */
#include "model/PrintPageImage.h"

#include <glog/logging.h>

#include <QTransform>

#include "model/PrintLayout.h"

namespace Kestrix::PDF::Printing {

QImage RenderPageForPrint(IPDFProvider& provider, std::int64_t documentId, int index,
                          const QSizeF& pagePoints, const QRect& target) {
    const FittedPage fitted = FitPageInto(pagePoints, target.size());
    if (fitted.size.isEmpty()) {
        LOG(ERROR) << "Page " << index << " has no area to print";
        return {};
    }
    QImage image;
    try {
        image = provider
                    .GeneratePageImage(documentId, static_cast<std::uint32_t>(index),
                                       fitted.size.width(), fitted.size.height(),
                                       IPageInfoObserver::PrintView)
                    .get();
    } catch (const std::exception& e) {
        LOG(ERROR) << "Page " << index << " could not be rendered for printing: " << e.what();
        return {};
    }
    // The image was rendered for the swapped box: 2000 x 2830 becomes 2830 x 2000 and fits a 3000
    // x 2000 target.
    if (fitted.turned && !image.isNull())
        image = image.transformed(QTransform().rotate(90), Qt::FastTransformation);
    return image;
}

}  // namespace Kestrix::PDF::Printing
