/*
 * Builds the slide show's widgets and holds its page navigation and the sliding of its toolbar.
 * Requests for a page meet in OnPageRequested, which clamps the number and updates edit and view
 * together. The toolbar's vertical position is the only record of whether it is shown:
 * OnToolBarTimeout decides if it may go, and ChangeToolBarState slides it to the opposite place.
 * The idle flag is false during a slide, so that mouse moves do not start another.
 */
#include "PresentationWindowImpl.h"

#include <kestrix/KFrame.h>

#include <QCoreApplication>
#include <QCursor>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QSignalBlocker>

// Resources of a static library are registered only when asked for by name.
static void InitSlideShowResources() {
    // The macro declares a function at the scope where it is used, so it must stay outside any
    // namespace to link.
    Q_INIT_RESOURCE(slideshow);
}

namespace Kestrix::PDF::Presentation::UI {

namespace {

QString Translated(const char* text) {
    // The context is a fixed string, so translations have to be filed under this same name.
    return QCoreApplication::translate("PresentationWindow", text);
}

// The constructor installs the layout on the owner, which therefore must not have one yet.
QHBoxLayout* TightRow(QWidget* owner) {
    auto* layout = new QHBoxLayout(owner);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    return layout;
}

// The object name is more than a label: PresentationStatistic looks up some of these buttons by
// it.
QToolButton* Button(const char* name, const char* glyph, QWidget* parent) {
    // Comes before the icon is loaded, as the ":/slideshow" path cannot be found until the
    // resources are registered.
    InitSlideShowResources();
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setIcon(QIcon(QString(":/slideshow/%1.svg").arg(glyph)));
    button->setIconSize(QSize(24, 24));
    button->setAutoRaise(true);
    return button;
}

// A light bar over the page, so that its dark glyphs stay readable on any slide.
constexpr char kToolBarStyle[] =
    "#toolBarFrame { background: rgba(245, 245, 245, 235); border-bottom: 1px solid #b0b0b0; }"
    "#toolBarFrame QToolButton { padding: 6px; }"
    "#currentPageEdit { max-width: 48px; margin: 6px 4px; }"
    "#totalPageCounter { margin-right: 8px; }";

}  // namespace

PresentationWindow::Impl::Impl(PresentationWindow* owner)
    : window(owner),
      nextPageAction(new QAction(owner)),
      previousPageAction(new QAction(owner)),
      rotateLeftAction(new QAction(owner)),
      rotateRightAction(new QAction(owner)),
      closeAction(new QAction(owner)) {
    // Has to come first: the animation needs toolBar and the size provider needs view, and both
    // are created here.
    buildWidgets();
    animation.setTargetObject(toolBar);
    animation.setPropertyName("geometry");
    sizeProvider = std::make_shared<SizeProvider>(view);
    // The timer fires once and then rests until the window is shown, a slide ends with the bar in
    // view, or OnToolBarTimeout puts off the hiding.
    timer.setSingleShot(true);
    timer.setInterval(3000);
    rotateLeftAction->setObjectName("rotatePageLeftAction");
    rotateRightAction->setObjectName("rotatePageRightAction");
    closeAction->setObjectName("closeAction");
    const auto native = QKeySequence::NativeText;
    actionKeys = {{nextPageAction, QKeySequence("Right", native)},
                  {previousPageAction, QKeySequence("Left", native)},
                  {closeAction, QKeySequence("Esc", native)}};
}

PresentationWindow::Impl::~Impl() = default;

void PresentationWindow::Impl::buildWidgets() {
    centralWidget = new QWidget(window);
    centralWidget->setObjectName("centralWidget");
    window->setCentralWidget(centralWidget);

    view = new ViewFrame(centralWidget);
    view->setObjectName("view");
    view->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);

    // Created after the view on purpose of stacking: later siblings lie on top, and in the
    // opposite order the page would cover the bar.
    toolBar = new QWidget(centralWidget);
    toolBar->setObjectName("toolBar");
    toolBar->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto* frame = new KFrame(toolBar);
    frame->setObjectName("toolBarFrame");
    TightRow(toolBar)->addWidget(frame);

    // The style's selectors go by object name, so the names set here and in Button must agree with
    // it.
    toolBar->setStyleSheet(kToolBarStyle);
    rotatePageLeft = Button("rotatePageLeft", "turnLeft", frame);
    rotatePageRight = Button("rotatePageRight", "turnRight", frame);
    prevPageButton = Button("prevPageButton", "arrowLeft", frame);
    currentPageEdit = new QLineEdit(frame);
    currentPageEdit->setObjectName("currentPageEdit");
    currentPageEdit->setAlignment(Qt::AlignRight);
    totalPageCounter = new QLabel(frame);
    totalPageCounter->setObjectName("totalPageCounter");
    nextPageButton = Button("nextPageButton", "arrowRight", frame);
    exitFullScreenButton = Button("exitFullScreenButton", "close", frame);

    QHBoxLayout* controls = TightRow(frame);
    controls->addWidget(rotatePageLeft);
    controls->addWidget(rotatePageRight);
    controls->addStretch();
    controls->addWidget(prevPageButton);
    controls->addWidget(currentPageEdit);
    controls->addWidget(totalPageCounter);
    controls->addWidget(nextPageButton);
    controls->addStretch();
    controls->addWidget(exitFullScreenButton);

    // The bar shares the view's cell, so it covers the top of the page.
    auto* grid = new QGridLayout(centralWidget);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    grid->addWidget(view, 0, 0);
    grid->addWidget(toolBar, 0, 0, Qt::AlignTop);
}

int PresentationWindow::Impl::RowCount() const {
    return model ? model->rowCount() : 0;
}

// Clamps to the model's pages: with ten pages, 12 becomes 9 and -3 becomes 0.
void PresentationWindow::Impl::OnPageRequested(std::int64_t page) {
    if (!model) return;
    const int count = RowCount();
    if (page < 0) page = 0;
    if (page > count - 1) page = count - 1;
    // Without the blocker, setText would emit textChanged and run CheckPageText in the middle of
    // the page change.
    const QSignalBlocker blocker(currentPageEdit);
    currentPageEdit->setText(QString::number(page + 1));
    view->GoToPage(page);
}

void PresentationWindow::Impl::OnNextPageRequested() {
    if (!model) return;
    const std::int64_t next = view->GetCurrentIndex() + 1;
    // Past the last page the show starts over: from index 9 of ten pages, next is 10 and turns
    // into 0.
    OnPageRequested(next < RowCount() ? next : 0);
}

void PresentationWindow::Impl::OnPreviousPageRequested() {
    if (!model) return;
    const std::int64_t current = view->GetCurrentIndex();
    // The reverse wrap: from index 0 of ten pages it goes to 9.
    OnPageRequested(current < 1 ? RowCount() - 1 : current - 1);
}

void PresentationWindow::Impl::ProcessPageEdit() {
    // Text that is no number reads as 0 and so lands on the first page.
    OnPageRequested(currentPageEdit->text().toInt() - 1);
}

// Runs on each change of the text. In a model of 12 pages, entering 50 is rewritten to 12 and
// shows index 11 at once, without waiting for Enter. The nested change this causes finds 12 within
// range and stops there.
void PresentationWindow::Impl::CheckPageText(const QString& text) {
    if (!model) return;
    const int count = RowCount();
    if (text.toInt() > count) {
        currentPageEdit->setText(QString::number(count));
        emit currentPageEdit->editingFinished();
    }
    // An emptied field is refilled with 1, but the page stays until the edit is finished.
    if (text.isEmpty()) currentPageEdit->setText("1");
}

void PresentationWindow::Impl::Retranslate() {
    const QString left = Translated("Rotate page left");
    const QString right = Translated("Rotate page right");
    const QString previous = Translated("Go to previous page");
    const QString next = Translated("Go to next page");
    const QString exit = Translated("Exit presentation mode");
    rotatePageLeft->setToolTip(left);
    rotateLeftAction->setText(left);
    rotatePageRight->setToolTip(right);
    rotateRightAction->setText(right);
    prevPageButton->setToolTip(previous);
    previousPageAction->setText(previous);
    nextPageButton->setToolTip(next);
    nextPageAction->setText(next);
    exitFullScreenButton->setToolTip(exit);
    closeAction->setText(exit);
    for (const auto& [action, keys] : actionKeys) {
        action->setShortcut(keys);
        // Qt may leave shortcuts out of context menus depending on the platform, so showing them
        // is requested explicitly.
        action->setShortcutVisibleInContextMenu(true);
    }
}

bool PresentationWindow::Impl::IsCursorNearTop(int rows) const {
    // The cursor position is in screen coordinates, and so is the geometry of a top-level window;
    // for an embedded one the two would not match.
    const QRect top(window->geometry().topLeft(), QSize(window->width(), rows));
    return top.contains(QCursor::pos());
}

bool PresentationWindow::Impl::IsToolBarHidden() const {
    return toolBar->y() < 0;
}

void PresentationWindow::Impl::OnToolBarTimeout() {
    // While the page edit has focus or the cursor is near the bar, the wait begins again instead
    // of hiding it under the user's hands.
    if (currentPageEdit->hasFocus() || IsCursorNearTop(42))
        timer.start();
    else
        ChangeToolBarState();
}

void PresentationWindow::Impl::ChangeToolBarState() {
    const QRect from = toolBar->geometry();
    QRect to = from;
    // A bar 40 pixels high at top 0 moves to -40, just out of sight; from -40 it returns to 0.
    to.moveTop(from.top() < 0 ? 0 : from.top() - from.height());
    animation.setDuration(42);
    animation.setStartValue(from);
    animation.setEndValue(to);
    // Cleared before the start, so a mouse move cannot call this during the slide and take a
    // halfway position, such as -10, for the hidden one. The finished handler in
    // PresentationWindow sets it again.
    idle = false;
    // The animation is a member used for every slide, so it must not delete itself when it stops.
    animation.start(QAbstractAnimation::KeepWhenStopped);
}

}  // namespace Kestrix::PDF::Presentation::UI
