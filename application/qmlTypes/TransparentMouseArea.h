#pragma once

#include <QPoint>
#include <QQuickItem>
#include <memory>

namespace Kestrix::PDF::QML {

// Reports the pointer over its area without taking any mouse event, so the items below keep
// all their own mouse handling. It polls the pointer and buttons every 40 ms instead.
class TransparentMouseArea : public QQuickItem {
    Q_OBJECT
    Q_PROPERTY(bool containsMouse READ isContainsMouse NOTIFY containsMouseChanged)
    Q_PROPERTY(QPoint position READ getPosition NOTIFY positionChanged)
    Q_PROPERTY(int mouseX READ getPositionX NOTIFY positionChanged)
    Q_PROPERTY(int mouseY READ getPositionY NOTIFY positionChanged)
    Q_PROPERTY(Qt::CursorShape cursorShape READ cursorShape WRITE setCursorShape)
public:
    explicit TransparentMouseArea(QQuickItem* parent = nullptr);
    ~TransparentMouseArea() override;

    bool isContainsMouse() const;
    QPoint getPosition() const;
    int getPositionX() const { return getPosition().x(); }
    int getPositionY() const { return getPosition().y(); }
    Qt::CursorShape cursorShape() const;
    void setCursorShape(Qt::CursorShape shape);

    // One poll with the given global pointer position and pressed buttons; the timer polls
    // with the real ones.
    void Poll(const QPoint& globalCursor, Qt::MouseButtons buttons);

signals:
    void mouseEnter();
    void mouseLeave();
    void mouseDragItem(QPoint dragStartPos);
    void mouseDropItem();
    void mousePosChanged(QPoint mpos);
    void containsMouseChanged(bool contains);
    void mousePressed(int button);
    void mousePressedAndHold();
    void mouseReleased(int button);
    void positionChanged(int posX, int posY);

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

}  // namespace Kestrix::PDF::QML
