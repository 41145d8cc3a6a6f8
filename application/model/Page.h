#pragma once

#include <QImage>
#include <QMetaType>
#include <QObject>
#include <QSize>
#include <functional>
#include <memory>
#include <vector>

#include "model/PageObject.h"
#include "model/PageRegionImage.h"
#include "model/StorageWithNotify.h"
#include "view/CoordinatesTransformer.h"

namespace Kestrix::PDF {

// A copyable handle on one page of the page view. Every copy shares one holder: the rendered
// image, the view size, the page objects and the transformer. An image is requested through the
// holder's render callback only while an item shows the page (it is active): each item activates
// the page once and deactivates it once, and the page stays active until the last one has.
// Handles live on the GUI thread.
class Page : public QObject {
    Q_OBJECT
public:
    using IndexCallback = std::function<void(int)>;
    using RegionCallback =
        std::function<void(int index, const QSize& pageSize, const QRect& region)>;
    using PageObjects = std::vector<std::shared_ptr<PageObject>>;

    Page();
    Page(int index, IndexCallback renderRequest, IndexCallback release);
    Page(const Page& other);
    Page& operator=(const Page& other);
    ~Page() override;

    void SetPageIndex(int index);
    int GetPageIndex() const;

    // The old image stays shown until a new one arrives.
    void MarkImageAsInvalid();
    bool IsImageValid() const;
    QImage GetStaticsImage() const;
    // A non-null image for an inactive page is dropped: nobody shows it.
    void SetStaticsImage(const QImage& image);

    PageObjects& GetPageObjects();
    // Appends the object and numbers it by its position; returns that id.
    int AddPageObject(std::shared_ptr<PageObject>&& object);

    void SetTransformer(const CoordinatesTransformer& transformer);
    const CoordinatesTransformer& GetTransformer() const;

    void SetPageSize(const QSize& size);
    QSize GetPageSize() const;

    // Sharp parts of the page (see PageRegionImage), asked for only while the page is active.
    // A new request replaces any older one of the page that is not drawn yet.
    void SetRegionRequest(RegionCallback request);
    void RequestRegion(const QSize& pageSize, const QRect& region) const;
    PageRegionImage GetRegionImage() const;
    // Dropped, like a page image, when the page is inactive and the image is not null.
    void SetRegionImage(const PageRegionImage& image);

    // Leaves an inert handle: no index, image, objects or callbacks.
    void ResetPage();
    void Activate();
    void Deactivate();
    bool IsActive() const;
    // No other handle shares this one's page data.
    bool IsSoleHandle() const { return m_holder.use_count() == 1; }

signals:
    void ImageChanged();
    void SizeChanged();
    void RegionImageChanged();

private:
    struct PageDataHolder;

    void connectHolder();
    void requestRender() const;

    std::shared_ptr<PageDataHolder> m_holder;
};

}  // namespace Kestrix::PDF

Q_DECLARE_METATYPE(Kestrix::PDF::Page)
