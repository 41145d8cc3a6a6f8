/*
 * Reads the widget's size afresh on every call, so a page rendered after a resize fits it.
 */
#include "SizeProvider.h"

namespace Kestrix::PDF::Presentation::UI {

SizeProvider::SizeProvider(QWidget* view) : m_view(view) {}

double SizeProvider::Width() const {
    return m_view ? m_view->width() : 0.0;
}

double SizeProvider::Height() const {
    return m_view ? m_view->height() : 0.0;
}

}  // namespace Kestrix::PDF::Presentation::UI
