#pragma once

#include <QPointer>
#include <QQuickPaintedItem>

#include "model/TextPageObject.h"
#include "view/CoordinatesTransformer.h"

namespace Kestrix::PDF::QML {

// Hosts the editable text input of a text object over its page item, placed, sized, scaled and
// coloured like the object. Typed text goes to the object; nothing is written to the document.
class TextTransformItem : public QQuickPaintedItem {
    Q_OBJECT
public:
    // Present for the type system only; throws.
    explicit TextTransformItem(QQuickItem* parent = nullptr);
    // The parent must belong to a QML engine: the input is made from a QML component.
    TextTransformItem(TextPageObject* object, const CoordinatesTransformer* transformer,
                      QQuickItem* parent);

    Q_INVOKABLE void remove();
    Q_INVOKABLE void translateObj(double dX, double dY);
    Q_INVOKABLE void rotateObj(double alpha);
    Q_INVOKABLE void scaleObj(double sX, double sY);
    Q_INVOKABLE void setText(const QString& text);
    Q_INVOKABLE void setFont(const QString& family, const QString& fontStyle, double pointSizeF);
    Q_INVOKABLE void setActiveInput(bool activate);
    Q_INVOKABLE void setCursorPosition(const QPoint& point);
    Q_INVOKABLE void clicked(const QPoint& point);
    Q_INVOKABLE void deselected();
    Q_INVOKABLE int getObjectId() const;
    // Whether the text input is being typed into.
    Q_INVOKABLE bool isFocused() const;
    // The input's Return: the text is already with the object, so typing simply ends.
    Q_INVOKABLE void accepted() {}

    void paint(QPainter*) override {}

public slots:
    void onContentSizeChanged();

private slots:
    void refresh();

private:
    void createInput();

    QPointer<TextPageObject> m_object;
    const CoordinatesTransformer* m_transformer;
    QQuickItem* m_input = nullptr;
};

}  // namespace Kestrix::PDF::QML
