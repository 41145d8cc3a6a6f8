/*
 * Places a QML text input over a text object and keeps it aligned with the object's transform,
 * font and colour. The constructor builds the input, fills in the text, refreshes once and then
 * follows the object's change signal; moving the object or setting its font refreshes again. The
 * object is held weakly and tested before use, whereas the transformer is a raw pointer that must
 * outlive the item.
 */
#include "TextTransformItem.h"

#include <glog/logging.h>

#include <QFontMetricsF>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <cmath>
#include <stdexcept>

#include "ObjectState.h"

namespace Kestrix::PDF::QML {

TextTransformItem::TextTransformItem(QQuickItem* parent) : QQuickPaintedItem(parent) {
    throw std::logic_error("Wrong class usage, do not use this TextTransformItem ctor!");
}

TextTransformItem::TextTransformItem(TextPageObject* object,
                                     const CoordinatesTransformer* transformer, QQuickItem* parent)
    : QQuickPaintedItem(parent), m_object(object), m_transformer(transformer) {
    // Both pointers are checked before createInput() and refresh(), which rely on them.
    if (!m_transformer) throw std::logic_error("Empty transform ptr!");
    if (!m_object) throw std::logic_error("Empty text object!");
    setRenderTarget(QQuickPaintedItem::Image);
    setObjectName(QStringLiteral("TextTransformItem"));
    createInput();
    if (!m_object->GetText().isEmpty()) m_input->setProperty("text", m_object->GetText());
    refresh();
    connect(m_object, &PageObject::objectChanged, this, &TextTransformItem::refresh);
    update();
}

void TextTransformItem::createInput() {
    // The engine and the context both come from the parent item, so a missing parent or one
    // outside QML ends in the exception.
    QQmlEngine* engine = parentItem() ? qmlEngine(parentItem()) : nullptr;
    if (!engine) throw std::logic_error("Component can't be created!");
    // Loading is synchronous because create() follows at once. This item owns the component.
    auto* component =
        new QQmlComponent(engine, QUrl(QStringLiteral("qrc:/components/TextTransformItem.qml")),
                          QQmlComponent::PreferSynchronous, this);
    if (component->isError())
        throw std::logic_error("Component can't be created! Errors in TextTransformItem.qml!");
    QObject* created = component->create(qmlContext(parentItem()));
    m_input = qobject_cast<QQuickItem*>(created);
    if (!m_input) {
        // The component may have produced an object that is not an item; nothing owns it yet, so
        // it is deleted before throwing.
        delete created;
        throw std::logic_error("Component can't be created!");
    }
    // The first call gives this item ownership of the input, the second makes it the visual
    // parent, which the input's position and drawing depend on.
    m_input->setParent(this);
    m_input->setParentItem(this);
}

void TextTransformItem::refresh() {
    if (!m_object) return;
    setVisible(IsShownObject(*m_object));
    if (!m_input) return;
    const QMatrix& toGui = m_transformer->getPdfToGuiMatrix();
    const QMatrix transform = m_object->GetTransform();
    const double perPoint = m_transformer->GetDotsPerInchMultiplier();
    // Fonts take whole pixel sizes: the input's scale makes up the rest, so that the overlay is
    // as wide as the text it stands for.
    QFont font = m_object->GetShownFont();
    // The hypotenuse is the length the transform gives to a horizontal unit vector, so a rotated
    // text keeps its true size.
    const double pixels =
        perPoint * std::hypot(transform.m11(), transform.m12()) * font.pointSizeF();
    double rest = 1;
    // For example, 13.75 pixels become a 14 pixel font with a rest of about 0.982. Below one pixel
    // the font keeps its own size and the rest stays 1, as a pixel size of zero is not valid.
    if (pixels >= 1) {
        const int whole = static_cast<int>(std::lround(pixels));
        font.setPixelSize(whole);
        rest = pixels / whole;
    }
    const double scale = m_transformer->GetScale() * rest;
    m_input->setProperty("font", font);
    m_input->setProperty("textScaleX", scale);
    m_input->setProperty("textScaleY", scale);
    m_input->setProperty("color", m_object->GetColor());
    // The origin lies on the baseline; the ascent above it, in points, is the top of the text.
    const double ascent = QFontMetricsF(font).ascent() * rest / perPoint;
    // PDF y grows upwards, so the ascent is added before mapping: a baseline at 700 with an ascent
    // of 10 points has its top at 710.
    const QPointF top = toGui.map(QPointF(transform.dx(), transform.dy() + ascent));
    const double leftPadding = m_input->property("leftPadding").toDouble();
    const double topPadding = m_input->property("topPadding").toDouble();
    // The text starts inside the input's padding, so the item moves back by the scaled padding: 4
    // at scale 1.5 shifts it by 6.
    setX(top.x() - leftPadding * scale);
    setY(top.y() - topPadding * scale);
    setWidth(m_input->width() * scale);
    setHeight(m_input->height() * scale);
    if (isVisible()) update();
}

// The item's size derives from the input's, so a change of content needs the placement worked out
// again.
void TextTransformItem::onContentSizeChanged() {
    refresh();
}

void TextTransformItem::remove() {
    if (!m_object) return;
    m_object->Remove();
    setVisible(false);
    VLOG(30) << "Remove text object";
    update();
}

void TextTransformItem::translateObj(double dX, double dY) {
    if (!m_object) return;
    // The shift arrives in view units and is a distance, not a position, hence the offset matrix.
    const QPointF shift = m_transformer->getGuiToPdfOffsetMatrix().map(QPointF(dX, dY));
    VLOG(30) << "Move text object horizontally by " << shift.x() << " and vertically by "
             << shift.y();
    m_object->Translate(shift.x(), shift.y());
    refresh();
}

void TextTransformItem::rotateObj(double alpha) {
    VLOG(30) << "Rotate text object by " << alpha;
}

void TextTransformItem::scaleObj(double sX, double sY) {
    VLOG(30) << "Resize text object horizontally by " << sX << " and vertically by " << sY;
}

void TextTransformItem::setText(const QString& text) {
    if (m_object) m_object->SetText(text);
}

void TextTransformItem::setFont(const QString& family, const QString& fontStyle,
                                double pointSizeF) {
    if (!m_object) return;
    m_object->SetFont(family, fontStyle, pointSizeF);
    VLOG(30) << "Set font for text object to " << family.toStdString() << " "
             << fontStyle.toStdString() << " " << pointSizeF << " pt";
    // The view's pixel size at once, rather than the bare point size until the next refresh.
    refresh();
}

void TextTransformItem::setActiveInput(bool activate) {
    // The call goes by name to a function of the QML component, whose untyped parameters have to
    // be passed as QVariant.
    if (m_input) QMetaObject::invokeMethod(m_input, "setActiveInput", Q_ARG(QVariant, activate));
}

void TextTransformItem::setCursorPosition(const QPoint& point) {
    if (m_input)
        QMetaObject::invokeMethod(m_input, "setCursorPosition", Q_ARG(QVariant, point.x()),
                                  Q_ARG(QVariant, point.y()));
}

void TextTransformItem::clicked(const QPoint& point) {
    setActiveInput(true);
    // QPoint::isNull() is true for (0, 0), so such a point activates the input but leaves the
    // cursor where it was.
    if (!point.isNull()) setCursorPosition(point);
}

void TextTransformItem::deselected() {
    setActiveInput(false);
}

int TextTransformItem::getObjectId() const {
    // Gives -1 once the object has been destroyed.
    return m_object ? m_object->GetId() : -1;
}

bool TextTransformItem::isFocused() const {
    return m_input && m_input->hasActiveFocus();
}

}  // namespace Kestrix::PDF::QML
