#pragma once

#include <QPointer>

#include "ImageItem.h"
#include "model/ImagePageObject.h"
#include "view/CoordinatesTransformer.h"

namespace Kestrix::PDF::QML {

// Shows an image object over its page item and turns the object controls' view-space gestures
// into page-space changes of the object. Writes nothing to the document.
class ImageTransformItem : public ImageItem {
    Q_OBJECT
public:
    // Present for the type system only; throws.
    explicit ImageTransformItem(QQuickItem* parent = nullptr);
    ImageTransformItem(ImagePageObject* object, const CoordinatesTransformer* transformer,
                       QQuickItem* parent);

    Q_INVOKABLE void remove();
    Q_INVOKABLE void translateObj(double dX, double dY);
    Q_INVOKABLE void rotateObj(double alpha);
    Q_INVOKABLE void resizeObj(double diffX, double diffY, const QString& resizeType);
    Q_INVOKABLE int getObjectId() const;

    void paint(QPainter* painter) override;

private slots:
    void refresh();

private:
    void placeByObject();

    QPointer<ImagePageObject> m_object;
    const CoordinatesTransformer* m_transformer;
};

}  // namespace Kestrix::PDF::QML
