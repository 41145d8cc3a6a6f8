/*
 * Builds the signature window at fixed positions and ties its controls to one ScribbleArea, which
 * holds the drawing, pen colour and pen width. The area's modified signal drives the rest: it
 * enables Apply and hides the sign picture, and Clear reverses both by the same route. Apply
 * accepts the dialog, while Cancel and Image reject it. As the window has no frame, its own mouse
 * handlers move it.
 */
#include "SignatureWindow.h"

#include <QFile>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QSlider>

#include "ScribbleArea.h"

// Resources of a static library are registered only when asked for by name.
static void InitSignatureResources() {
    // This macro declares an external function, so it has to be used outside any namespace; inside
    // one the linker would look for a namespaced symbol.
    Q_INIT_RESOURCE(signature);
}

namespace Kestrix::PDF::UI {

namespace {
const QSize SCRIBBLE_SIZE(396, 217);
// The colour marker sits this far above and left of the chosen colour button.
const QPoint MARKER_OFFSET(4, 4);

QString StyleSheet() {
    InitSignatureResources();
    QFile file(QStringLiteral(":/signature/SignatureStyle.qss"));
    // Without the resource the window still works, only without a style sheet of its own.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return {};
    return QString::fromUtf8(file.readAll().constData());
}

QLabel* ImageLabel(const char* resource, const QRect& geometry, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setGeometry(geometry);
    label->setPixmap(QPixmap(QString::fromLatin1(resource)));
    return label;
}

template <typename Widget>
Widget* Placed(const char* name, const QRect& geometry, QWidget* parent) {
    auto* widget = new Widget(parent);
    widget->setObjectName(name);
    widget->setGeometry(geometry);
    return widget;
}
}  // namespace

SignatureWindow::SignatureWindow(QWidget* parent) : SignatureDialog(parent) {
    setStyleSheet(StyleSheet());
    setWindowModality(Qt::ApplicationModal);
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    createChildren();
    connect(m_scribbleArea, &ScribbleArea::modified, this, &SignatureWindow::OnModified);
    // Centred with the size the children give it, which is the size it is shown with.
    if (parent) {
        adjustSize();
        // The offset is the index of the middle pixel: a width of 431 gives 430 / 2 = 215.
        const QSize half = (size() - QSize(1, 1)) / 2;
        move(parent->geometry().center() - QPoint(half.width(), half.height()));
    }
}

void SignatureWindow::createChildren() {
    // Later siblings are stacked above earlier ones, so creation order matters here. The sign
    // picture and dotted line show through the transparent scribble area, and the area sits one
    // pixel inside its background, which leaves a border visible.
    m_scribbleAreaBackground =
        Placed<QWidget>("scribbleAreaBackground", QRect(16, 91, 398, 219), this);
    m_signImage = ImageLabel(":/signature/sign.png", QRect(69, 169, 283, 83), this);
    m_dottedLineImage = ImageLabel(":/signature/dotted_line.png", QRect(17, 246, 396, 1), this);
    // The marker starts around the black button, matching the pen's default colour: (279, 58) less
    // the offset (4, 4) is (275, 54).
    m_colorMarker = ImageLabel(":/signature/ellipse.png", QRect(275, 54, 28, 28), this);
    m_scribbleArea = new ScribbleArea(SCRIBBLE_SIZE, this);
    m_scribbleArea->setObjectName("scribbleArea");
    m_scribbleArea->move(17, 92);

    m_applyButton = Placed<QPushButton>("applyButton", QRect(314, 326, 100, 32), this);
    m_applyButton->setText(tr("Apply"));
    m_applyButton->setShortcut(QKeySequence::Save);
    // Nothing is drawn yet; OnModified enables the button with the first segment. While disabled,
    // it ignores its shortcut too.
    m_applyButton->setEnabled(false);
    connect(m_applyButton, &QPushButton::released, this, &QDialog::accept);
    m_clearButton = Placed<QPushButton>("clearButton", QRect(16, 326, 100, 32), this);
    m_clearButton->setText(tr("Clear"));
    m_clearButton->setShortcut(QKeySequence(QStringLiteral("Ctrl+L")));
    connect(m_clearButton, &QPushButton::released, m_scribbleArea, &ScribbleArea::ClearImage);
    m_cancelButton = Placed<QPushButton>("cancelButton", QRect(198, 326, 100, 32), this);
    m_cancelButton->setText(tr("Cancel"));
    m_cancelButton->setShortcut(QKeySequence::Quit);
    connect(m_cancelButton, &QPushButton::released, this, &QDialog::reject);
    m_imageButton = Placed<QPushButton>("imageOpenButton", QRect(218, 14, 100, 18), this);
    m_imageButton->setText(tr("Image"));
    connect(
        m_imageButton, &QPushButton::released, this,
        [this] {
            // Hiding first takes this application-modal window off the screen before a handler
            // opens anything. Directly connected handlers finish before reject() sets the result.
            hide();
            emit imageDialogRequested();
            reject();
        },
        Qt::DirectConnection);

    m_blackButton = addColorButton("blackButton", QRect(279, 58, 20, 20), Qt::black);
    m_blueButton = addColorButton("blueButton", QRect(306, 58, 20, 20), QColor("#2c2b9b"));
    m_purpleButton = addColorButton("purpleButton", QRect(333, 58, 20, 20), QColor("#724eba"));

    m_settingsLabel = Placed<QLabel>("settingsLabel", QRect(16, 57, 120, 20), this);
    m_settingsLabel->setText(tr("Settings:"));
    m_draftLabel = Placed<QLabel>("draftLabel", QRect(110, 16, 60, 15), this);
    m_draftLabel->setText(tr("Draft"));
    m_penSizeLabel = Placed<QLabel>("penSizeLabel", QRect(225, 61, 30, 15), this);
    m_draftLine = Placed<QWidget>("draftEnableLine", QRect(78, 38, 117, 5), this);
    m_penSizeSlider = Placed<QSlider>("penSizeSlider", QRect(103, 63, 110, 15), this);
    m_penSizeSlider->setOrientation(Qt::Horizontal);
    // Connected first, so the label and the pen follow the initial value as well.
    connect(m_penSizeSlider, &QSlider::valueChanged, this, &SignatureWindow::SetPenWidth);
    // The minimum of 1 pushes the slider off its default 0, so SetPenWidth runs here and again for
    // the value 2. The size label and the scribble area must therefore exist by now.
    m_penSizeSlider->setRange(1, 8);
    m_penSizeSlider->setValue(2);
    m_penSizeSlider->setPageStep(1);
}

QPushButton* SignatureWindow::addColorButton(const char* name, const QRect& geometry,
                                             const QColor& color) {
    auto* button = Placed<QPushButton>(name, geometry, this);
    // Colour and geometry are captured by value, since the references passed in do not outlive
    // this call. The marker is moved here, not in SetPenColor, which changes only the pen for
    // later strokes.
    connect(button, &QPushButton::clicked, this, [this, color, geometry] {
        SetPenColor(color);
        m_colorMarker->move(geometry.topLeft() - MARKER_OFFSET);
    });
    return button;
}

QImage SignatureWindow::GetImage() const {
    return m_scribbleArea->GetSignatureImage();
}

void SignatureWindow::SetPenColor(const QColor& color) {
    m_scribbleArea->SetPenColor(color);
}

void SignatureWindow::SetPenWidth(int width) {
    m_penSizeLabel->setText(QString::number(width) + tr(" pt"));
    m_scribbleArea->SetPenWidth(width);
}

void SignatureWindow::OnModified(bool isModified) {
    m_applyButton->setEnabled(isModified);
    m_signImage->setVisible(!isModified);
}

void SignatureWindow::mousePressEvent(QMouseEvent* event) {
    m_dragging = true;
    // Keeps the cursor's distance from the window's corner. Pressed at (500, 300) with the window
    // at (400, 250), it is (100, 50), so a move to (520, 310) puts the window at (420, 260).
    // Presses on the scribble area do not arrive here, because its handler leaves them accepted.
    m_dragOffset = event->globalPos() - pos();
}

void SignatureWindow::mouseMoveEvent(QMouseEvent* event) {
    if (m_dragging) setProperty("pos", event->globalPos() - m_dragOffset);
}

void SignatureWindow::mouseReleaseEvent(QMouseEvent* /*event*/) {
    m_dragging = false;
}

}  // namespace Kestrix::PDF::UI
