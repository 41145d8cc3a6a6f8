#pragma once

#include <QPointer>
#include <QWidget>

#include "slideshow/IViewSizeProvider.h"

namespace Kestrix::PDF::Presentation::UI {

// The current size of a widget; 0 x 0 once the widget is gone.
class SizeProvider : public IViewSizeProvider {
public:
    explicit SizeProvider(QWidget* view);

    double Width() const override;
    double Height() const override;

private:
    QPointer<QWidget> m_view;
};

}  // namespace Kestrix::PDF::Presentation::UI
