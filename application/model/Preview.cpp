/*
 * Holds a page's small picture and size and asks for rendering through a callback. Copies share
 * one DataHolder, so an index, image or activation set through one copy holds for all, and each
 * copy connects its own signals to the shared stores.
 */
#include "model/Preview.h"

namespace Kestrix::PDF::UI {

struct Preview::DataHolder {
    int index = -1;
    Util::StorageWithNotify<QImage> imageStore;
    Util::StorageWithNotify<QSize> sizeStore{QSize(-1, -1)};
    bool imageValid = false;
    IndexCallback renderRequest;
    IndexCallback release;
    int activationCount = 0;
};

Preview::Preview() : m_holder(std::make_shared<DataHolder>()) {
    connectHolder();
}

Preview::Preview(const int& index, IndexCallback renderRequest, IndexCallback release) : Preview() {
    SetPageIndex(index);
    m_holder->renderRequest = std::move(renderRequest);
    m_holder->release = std::move(release);
}

Preview::Preview(const Preview& other) : QObject(), m_holder(other.m_holder) {
    connectHolder();
}

Preview& Preview::operator=(const Preview& other) {
    if (m_holder == other.m_holder) return *this;
    // Otherwise this object would go on signalling changes of its former page.
    disconnect(&m_holder->imageStore, nullptr, this, nullptr);
    disconnect(&m_holder->sizeStore, nullptr, this, nullptr);
    m_holder = other.m_holder;
    connectHolder();
    return *this;
}

Preview::~Preview() = default;

void Preview::connectHolder() {
    connect(&m_holder->imageStore, &Util::QtNotifier::DataChanged, this,
            &Preview::PreviewImageChanged);
    connect(&m_holder->sizeStore, &Util::QtNotifier::DataChanged, this, &Preview::SizeChanged);
}

void Preview::requestRender() const {
    // Renders only for a preview that is activated and still has a page.
    if (m_holder->activationCount >= 1 && m_holder->renderRequest && m_holder->index >= 0)
        m_holder->renderRequest(m_holder->index);
}

void Preview::SetPageIndex(const int& index) {
    m_holder->index = index;
    if (m_holder->imageValid) MarkImageAsInvalid();
}

int Preview::GetPageIndex() const {
    return m_holder->index;
}

void Preview::SetSize(const QSize& size) {
    m_holder->sizeStore.Set(size);
}

QSize Preview::GetSize() const {
    return m_holder->sizeStore.Get();
}

void Preview::SetImage(const QImage& image) {
    // Drops a picture that arrives after the last Deactivate; a null image passes, since
    // Deactivate uses it to clear.
    if (m_holder->activationCount < 1 && !image.isNull()) return;
    m_holder->imageValid = !image.isNull();
    m_holder->imageStore.Set(image);
}

QImage Preview::GetImage() const {
    // Returns at once with what is stored, possibly an outdated picture, while a new one is
    // requested.
    if (!m_holder->imageValid) requestRender();
    return m_holder->imageStore.Get();
}

void Preview::MarkImageAsInvalid() {
    m_holder->imageValid = false;
    requestRender();
}

bool Preview::IsImageValid() const {
    return m_holder->imageValid;
}

void Preview::Activate() {
    ++m_holder->activationCount;
}

bool Preview::IsShown() const {
    return m_holder->activationCount > 0;
}

void Preview::Deactivate() {
    if (m_holder->activationCount <= 0) return;
    // Activations are counted across copies: after two, the first Deactivate changes nothing and
    // the second frees the picture.
    if (--m_holder->activationCount > 0) return;
    SetImage(QImage());
    if (m_holder->release) m_holder->release(m_holder->index);
}

// Cuts the link to the page; size, picture and activation count stay.
void Preview::ResetData() {
    m_holder->index = -1;
    m_holder->renderRequest = nullptr;
    m_holder->release = nullptr;
}

}  // namespace Kestrix::PDF::UI
