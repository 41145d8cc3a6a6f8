/*
 * Paints a page image fetched lazily from the model and turns input into request signals. GoToPage
 * just drops the held image and schedules a repaint; the next paintEvent then asks the model,
 * which may block while the page renders. Input handlers emit a request and leave the index alone,
 * so the view moves when the receiver calls GoToPage.
 */
#include "ViewFrame.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>
#include <initializer_list>

namespace Kestrix::PDF::Presentation::UI {

namespace {

// Modifiers count when keys are compared, so keypad arrows need their own "Num+" entries. Of the
// platform's bindings for the standard key just the first is added, and nothing if it has none.
QList<QKeySequence> Keys(std::initializer_list<const char*> texts,
                         QKeySequence::StandardKey standardKey) {
    QList<QKeySequence> keys;
    for (const char* text : texts)
        keys.append(QKeySequence(QString::fromLatin1(text), QKeySequence::NativeText));
    const QList<QKeySequence> bindings = QKeySequence::keyBindings(standardKey);
    if (!bindings.isEmpty()) keys.append(bindings.first());
    return keys;
}

}  // namespace

ViewFrame::ViewFrame(QWidget* parent)
    : KFrame(parent),
      m_nextKeys(
          Keys({"Down", "Num+Down", "Right", "Num+Right", "Space"}, QKeySequence::MoveToNextPage)),
      m_previousKeys(Keys({"Up", "Num+Up", "Left", "Num+Left"}, QKeySequence::MoveToPreviousPage)),
      m_closeKeys(Keys({"Esc", "Ctrl+L", "F11"}, QKeySequence::FullScreen)),
      m_firstKeys(Keys({"Home", "Ctrl+Num+Up"}, QKeySequence::MoveToStartOfDocument)),
      m_lastKeys(Keys({"End", "Ctrl+Num+Down"}, QKeySequence::MoveToEndOfDocument)) {
    // Moves without a pressed button must reach the window, which brings its toolbar back.
    setAttribute(Qt::WA_MouseTracking);
    // Key presses arrive while the view has focus; Tab, a click or the wheel can give it.
    setFocusPolicy(Qt::WheelFocus);
}

void ViewFrame::SetDataModel(QAbstractListModel* model) {
    if (m_model) disconnect(m_model, nullptr, this, nullptr);
    m_model = model;
    if (m_model)
        connect(m_model, &QAbstractItemModel::dataChanged, this,
                [this](const QModelIndex& first) { onDataChanged(first); });
}

void ViewFrame::GoToPage(std::int64_t index) {
    m_image = QImage();
    m_currentIndex = index;
    update();
}

std::int64_t ViewFrame::GetCurrentIndex() const {
    return m_currentIndex;
}

void ViewFrame::onDataChanged(const QModelIndex& first) {
    if (first.row() != m_currentIndex) return;
    m_image = QImage();
    update();
}

void ViewFrame::paintEvent(QPaintEvent*) {
    // An index outside the model yields an empty variant, so the image stays null: the background
    // alone is shown and the next paint asks again.
    if (m_image.isNull() && m_model) {
        const QModelIndex index = m_model->index(static_cast<int>(m_currentIndex), 0);
        m_image = m_model->data(index, Qt::DisplayRole).value<QImage>();
    }
    // The page model renders at this same whole-number ratio, so the image fills the view.
    const double ratio = window()->devicePixelRatio();
    const int w = m_image.width();
    const int h = m_image.height();
    // Image pixels divided by the ratio give view units: at ratio 2 a 1200 x 1600 image is drawn
    // 600 x 800, and in a 1000 x 800 view its corner lands at (200, 0).
    const QSize drawn(qRound(w / ratio), qRound(h / ratio));

    QPainter painter(this);
    painter.eraseRect(0, 0, width(), height());
    const QPoint topLeft(width() / 2 - static_cast<int>(w / (2 * ratio)),
                         height() / 2 - static_cast<int>(h / (2 * ratio)));
    painter.drawImage(QRectF(topLeft, drawn), m_image, QRectF(0, 0, w, h));
}

void ViewFrame::keyPressEvent(QKeyEvent* event) {
    // Shift+Space is a different sequence from Space and turns no page.
    const QKeySequence pressed(static_cast<int>(event->modifiers()) | event->key());
    const std::initializer_list<std::pair<const QList<QKeySequence>*, void (ViewFrame::*)()>>
        table = {{&m_nextKeys, &ViewFrame::NextPageRequested},
                 {&m_previousKeys, &ViewFrame::PreviousPageRequested},
                 {&m_closeKeys, &ViewFrame::CloseRequested},
                 {&m_firstKeys, &ViewFrame::FirstPageRequested},
                 {&m_lastKeys, &ViewFrame::LastPageRequested}};
    for (const auto& [keys, request] : table) {
        if (keys->contains(pressed)) {
            emit(this->*request)();
            break;
        }
    }
    KFrame::keyPressEvent(event);
}

void ViewFrame::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) emit NextPageRequested();
    KFrame::mouseReleaseEvent(event);
}

void ViewFrame::wheelEvent(QWheelEvent* event) {
    // The dominant axis, as the single-axis wheel delta of older Qt versions reported it.
    const QPoint angle = event->angleDelta();
    // On a tie the vertical axis wins; (-120, 30) gives -120 and so the next page.
    const int delta = qAbs(angle.x()) > qAbs(angle.y()) ? angle.x() : angle.y();
    // A zero delta would otherwise fall into the else branch and page back.
    if (delta == 0) return;
    if (delta < 0)
        emit NextPageRequested();
    else
        emit PreviousPageRequested();
    event->ignore();
}

}  // namespace Kestrix::PDF::Presentation::UI
