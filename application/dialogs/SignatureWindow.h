#pragma once

#include <QImage>
#include <QPoint>

#include "SignatureDialog.h"

class QLabel;
class QPushButton;
class QSlider;

namespace Kestrix::PDF::UI {

class ScribbleArea;

// A small frameless dialog in which the user draws a signature with the mouse. Accepted only
// through Apply, once something is drawn; the Image button asks for an image file instead and
// closes the dialog rejected. The dialog can be dragged by any spot that no control takes.
class SignatureWindow : public SignatureDialog {
    Q_OBJECT
public:
    explicit SignatureWindow(QWidget* parent);

    // The drawing cropped to its strokes, transparent around them.
    QImage GetImage() const override;
    void SetPenColor(const QColor& color);
    void SetPenWidth(int width);
    void OnModified(bool isModified);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void createChildren();
    QPushButton* addColorButton(const char* name, const QRect& geometry, const QColor& color);

    ScribbleArea* m_scribbleArea = nullptr;
    QLabel* m_penSizeLabel = nullptr;
    QLabel* m_settingsLabel = nullptr;
    QLabel* m_draftLabel = nullptr;
    QPushButton* m_applyButton = nullptr;
    QPushButton* m_clearButton = nullptr;
    QPushButton* m_cancelButton = nullptr;
    QPushButton* m_imageButton = nullptr;
    QPushButton* m_purpleButton = nullptr;
    QPushButton* m_blackButton = nullptr;
    QPushButton* m_blueButton = nullptr;
    QWidget* m_draftLine = nullptr;
    QWidget* m_scribbleAreaBackground = nullptr;
    QSlider* m_penSizeSlider = nullptr;
    QLabel* m_signImage = nullptr;
    QLabel* m_dottedLineImage = nullptr;
    QLabel* m_colorMarker = nullptr;
    QPoint m_dragOffset;
    bool m_dragging = false;
};

}  // namespace Kestrix::PDF::UI
