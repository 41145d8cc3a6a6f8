/*
 * Keeps one page's view state in a shared holder and passes the holder's change notices on as
 * signals of every handle on it. A render or region request goes out through a callback only with
 * an index set and at least one activation; the result comes back through SetStaticsImage or
 * SetRegionImage, which store it. Changing the transformer or adding an object marks the image
 * stale and asks again. The last Deactivate calls the release callback and drops both images.
 */
#include "model/Page.h"

namespace Kestrix::PDF {

struct Page::PageDataHolder {
    int index = -1;
    Util::StorageWithNotify<QImage> imageStore;
    Util::StorageWithNotify<QSize> sizeStore{QSize(-1, -1)};
    PageObjects pageObjects;
    CoordinatesTransformer transformer{Pdfium::IPage::Rotate0, QRectF(0, 0, 595, 842), 1.0, 1.0};
    bool imageValid = false;
    IndexCallback renderRequest;
    IndexCallback release;
    // Items showing the page; while several do (a list re-creating its delegates), the first to
    // go must not take the page from the others.
    int activations = 0;
    Util::StorageWithNotify<PageRegionImage> regionStore;
    RegionCallback regionRequest;
};

Page::Page() : m_holder(std::make_shared<PageDataHolder>()) {
    setObjectName("Page");
    connectHolder();
}

Page::Page(int index, IndexCallback renderRequest, IndexCallback release) : Page() {
    m_holder->index = index;
    m_holder->renderRequest = std::move(renderRequest);
    m_holder->release = std::move(release);
}

Page::Page(const Page& other) : QObject(), m_holder(other.m_holder) {
    setObjectName("Page");
    connectHolder();
}

Page& Page::operator=(const Page& other) {
    if (m_holder == other.m_holder) return *this;
    // The old holder may live on in other handles, so its stores are disconnected before the
    // switch; otherwise this handle would go on signalling changes of a page it no longer stands
    // for.
    disconnect(&m_holder->imageStore, nullptr, this, nullptr);
    disconnect(&m_holder->sizeStore, nullptr, this, nullptr);
    disconnect(&m_holder->regionStore, nullptr, this, nullptr);
    m_holder = other.m_holder;
    connectHolder();
    return *this;
}

Page::~Page() = default;

void Page::connectHolder() {
    connect(&m_holder->imageStore, &Util::QtNotifier::DataChanged, this, &Page::ImageChanged);
    connect(&m_holder->sizeStore, &Util::QtNotifier::DataChanged, this, &Page::SizeChanged);
    connect(&m_holder->regionStore, &Util::QtNotifier::DataChanged, this,
            &Page::RegionImageChanged);
}

void Page::requestRender() const {
    if (m_holder->activations > 0 && m_holder->renderRequest && m_holder->index >= 0)
        m_holder->renderRequest(m_holder->index);
}

void Page::SetPageIndex(int index) {
    m_holder->index = index;
    if (m_holder->imageValid) MarkImageAsInvalid();
}

int Page::GetPageIndex() const {
    return m_holder->index;
}

void Page::MarkImageAsInvalid() {
    m_holder->imageValid = false;
    requestRender();
}

bool Page::IsImageValid() const {
    return m_holder->imageValid;
}

QImage Page::GetStaticsImage() const {
    // Each read of a stale image asks again, so a page that went stale while inactive is still
    // requested once it is shown; the stored image is returned meanwhile.
    if (!m_holder->imageValid) requestRender();
    return m_holder->imageStore.Get();
}

void Page::SetStaticsImage(const QImage& image) {
    // A null image passes even when the page is inactive, because Deactivate clears the page after
    // its count has reached 0.
    if (m_holder->activations == 0 && !image.isNull()) return;
    m_holder->imageStore.Set(image);
    m_holder->imageValid = !image.isNull();
}

Page::PageObjects& Page::GetPageObjects() {
    return m_holder->pageObjects;
}

int Page::AddPageObject(std::shared_ptr<PageObject>&& object) {
    MarkImageAsInvalid();
    // The id is the size before appending: with two objects present the new one gets 2.
    const int id = static_cast<int>(m_holder->pageObjects.size());
    object->SetId(id);
    m_holder->pageObjects.push_back(std::move(object));
    return id;
}

void Page::SetTransformer(const CoordinatesTransformer& transformer) {
    if (m_holder->transformer == transformer) return;
    m_holder->transformer = transformer;
    MarkImageAsInvalid();
    // Copy: a receiver may change the page's object list.
    const PageObjects objects = m_holder->pageObjects;
    for (const auto& object : objects) emit object->objectChanged();
}

const CoordinatesTransformer& Page::GetTransformer() const {
    return m_holder->transformer;
}

void Page::SetPageSize(const QSize& size) {
    m_holder->sizeStore.Set(size);
}

QSize Page::GetPageSize() const {
    return m_holder->sizeStore.Get();
}

void Page::SetRegionRequest(RegionCallback request) {
    m_holder->regionRequest = std::move(request);
}

void Page::RequestRegion(const QSize& pageSize, const QRect& region) const {
    if (m_holder->activations > 0 && m_holder->regionRequest && m_holder->index >= 0)
        m_holder->regionRequest(m_holder->index, pageSize, region);
}

PageRegionImage Page::GetRegionImage() const {
    return m_holder->regionStore.Get();
}

void Page::SetRegionImage(const PageRegionImage& image) {
    if (m_holder->activations == 0 && !image.IsNull()) return;
    m_holder->regionStore.Set(image);
}

void Page::ResetPage() {
    // Goes first, so that a read set off by the image change below cannot request a render. The
    // activation count is kept, so items still showing the page can deactivate it in balance.
    m_holder->index = -1;
    SetStaticsImage(QImage());
    SetRegionImage({});
    m_holder->pageObjects.clear();
    m_holder->renderRequest = nullptr;
    m_holder->release = nullptr;
    m_holder->regionRequest = nullptr;
}

void Page::Activate() {
    ++m_holder->activations;
}

bool Page::IsActive() const {
    return m_holder->activations > 0;
}

void Page::Deactivate() {
    // From 2 the count drops to 1 and the page stays; from 1 it drops to 0 and the page is let go.
    // A call at 0 is ignored, so the count never turns negative.
    if (m_holder->activations == 0 || --m_holder->activations > 0) return;
    if (m_holder->release) m_holder->release(m_holder->index);
    SetStaticsImage(QImage());
    SetRegionImage({});
}

}  // namespace Kestrix::PDF
