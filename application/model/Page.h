#pragma once

#include <QImage>
#include <QMetaType>
#include <QObject>
#include <QSize>
#include <functional>
#include <memory>
#include <vector>

#include "model/PageObject.h"
#include "model/StorageWithNotify.h"
#include "view/CoordinatesTransformer.h"

namespace Kestrix::PDF {

// A copyable handle on one page of the page view. Every copy shares one holder: the rendered
// image, the view size, the page objects and the transformer. An image is requested through the
// holder's render callback only while an item shows the page (it is active).
// Handles live on the GUI thread.
class Page : public QObject {
    Q_OBJECT
public:
    using IndexCallback = std::function<void(int)>;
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

    // Leaves an inert handle: no index, image, objects or callbacks.
    void ResetPage();
    void Activate();
    void Deactivate();

signals:
    void ImageChanged();
    void SizeChanged();

private:
    struct PageDataHolder;

    void connectHolder();
    void requestRender() const;

    std::shared_ptr<PageDataHolder> m_holder;
};

}  // namespace Kestrix::PDF

Q_DECLARE_METATYPE(Kestrix::PDF::Page)
