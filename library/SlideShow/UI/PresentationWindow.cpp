/*
 * Connects the slide-show window's view, toolbar buttons, menu actions and page edit to the
 * handlers of Impl. Page changes from these sources end in Impl::OnPageRequested, while rotation
 * is only passed on as a signal with the current index. The toolbar is driven by a timer that
 * hides it, an event filter that brings it back and an animation whose end restarts the timer. The
 * model should be set before the window is shown, because showEvent reads the page count.
 */
#include "PresentationWindow.h"

#include <kestrix/PlatformUtil.h>

#include <QContextMenuEvent>
#include <QIntValidator>
#include <QMenu>

#include "PresentationWindowImpl.h"

namespace Kestrix::PDF::Presentation::UI {

// Impl creates the widgets and actions in the initializer list, so they exist when the body
// connects them.
PresentationWindow::PresentationWindow(QWidget* parent)
    : QMainWindow(parent), m_impl(std::make_unique<Impl>(this)) {
    setWindowModality(Qt::WindowModal);
    setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint);
    Util::RemoveMacFocusBorder(m_impl->currentPageEdit);

    Impl* impl = m_impl.get();
    ViewFrame* view = impl->view;
    connect(view, &ViewFrame::CloseRequested, this, &QWidget::close);
    connect(impl->exitFullScreenButton, &QToolButton::clicked, this, &QWidget::close);
    connect(impl->closeAction, &QAction::triggered, this, &QWidget::close);
    connect(&impl->timer, &QTimer::timeout, impl, [impl] { impl->OnToolBarTimeout(); });

    // Buttons, keys and menu actions share these handlers, so they all wrap around at the ends in
    // the same way.
    const auto next = [impl] { impl->OnNextPageRequested(); };
    const auto previous = [impl] { impl->OnPreviousPageRequested(); };
    connect(view, &ViewFrame::NextPageRequested, impl, next);
    connect(view, &ViewFrame::PreviousPageRequested, impl, previous);
    connect(view, &ViewFrame::FirstPageRequested, impl, [impl] { impl->OnPageRequested(0); });
    connect(view, &ViewFrame::LastPageRequested, impl,
            [impl] { impl->OnPageRequested(impl->RowCount() - 1); });
    connect(impl->nextPageButton, &QToolButton::pressed, impl, next);
    connect(impl->prevPageButton, &QToolButton::pressed, impl, previous);
    connect(impl->nextPageAction, &QAction::triggered, impl, next);
    connect(impl->previousPageAction, &QAction::triggered, impl, previous);

    // The window does not rotate anything itself; it emits the zero-based index of the page shown
    // at the moment of the click.
    const auto rotateLeft = [this, view] {
        emit RotatePageLeft(static_cast<int>(view->GetCurrentIndex()));
    };
    const auto rotateRight = [this, view] {
        emit RotatePageRight(static_cast<int>(view->GetCurrentIndex()));
    };
    connect(impl->rotatePageLeft, &QToolButton::pressed, this, rotateLeft);
    connect(impl->rotatePageRight, &QToolButton::pressed, this, rotateRight);
    connect(impl->rotateLeftAction, &QAction::triggered, this, rotateLeft);
    connect(impl->rotateRightAction, &QAction::triggered, this, rotateRight);

    // This signal is also emitted by hand, from SetCurrentPage and CheckPageText, to make a text
    // set in code take effect.
    connect(impl->currentPageEdit, &QLineEdit::editingFinished, impl,
            [impl] { impl->ProcessPageEdit(); });
    connect(impl->currentPageEdit, &QLineEdit::textChanged, impl,
            [impl](const QString& text) { impl->CheckPageText(text); });

    QWidget* toolBar = impl->toolBar;
    connect(&impl->animation, &QPropertyAnimation::valueChanged, toolBar,
            [toolBar] { toolBar->repaint(); });
    connect(&impl->animation, &QAbstractAnimation::stateChanged, impl,
            [impl](QAbstractAnimation::State now, QAbstractAnimation::State before) {
                if (now == QAbstractAnimation::Running && before == QAbstractAnimation::Stopped)
                    impl->idle = false;
            });
    connect(&impl->animation, &QAbstractAnimation::finished, impl, [impl, toolBar] {
        impl->idle = true;
        // A slide that ends with the bar in view starts the countdown to hide it; one that ends
        // above the window needs no timer.
        if (toolBar->y() >= 0) impl->timer.start();
    });

    // Mouse moves go to the child under the cursor, not to the window, so each child is filtered.
    // Only children that exist now are covered; a widget added later would not bring the toolbar
    // back.
    for (QWidget* child : findChildren<QWidget*>()) child->installEventFilter(this);
    impl->Retranslate();
}

PresentationWindow::~PresentationWindow() = default;

void PresentationWindow::SetModel(QAbstractListModel* model) {
    // View and Impl must both hold the model before OnPageRequested runs: it does nothing without
    // Impl's pointer and sends the view to a page.
    m_impl->view->SetDataModel(model);
    m_impl->model = model;
    if (!model) return;
    const int count = model->rowCount();
    m_impl->totalPageCounter->setText(QString("/ %1").arg(count));
    m_impl->OnPageRequested(0);
    // The edit counts from 1 while the view counts from 0, so ten pages allow 1 to 10.
    m_impl->currentPageEdit->setValidator(new QIntValidator(1, count, this));
}

// Goes through the page edit, so its limits apply. For page 99 of a ten-page model the text
// becomes 100, CheckPageText cuts it to 10, and ProcessPageEdit shows index 9. setText does not
// emit editingFinished, hence the explicit signal.
void PresentationWindow::SetCurrentPage(int page) {
    m_impl->currentPageEdit->setText(QString::number(page + 1));
    emit m_impl->currentPageEdit->editingFinished();
}

std::int64_t PresentationWindow::GetCurrentPageIndex() const {
    return m_impl->view->GetCurrentIndex();
}

std::shared_ptr<IViewSizeProvider> PresentationWindow::GetSizeProvider() const {
    return m_impl->sizeProvider;
}

// With Impl's pointer cleared as well, RowCount gives 0 and page requests are ignored until the
// next SetModel.
void PresentationWindow::ResetModel() {
    m_impl->view->SetDataModel(nullptr);
    m_impl->model = nullptr;
}

bool PresentationWindow::eventFilter(QObject* watched, QEvent* event) {
    // The bar comes back within the top 21 rows but is kept while the cursor is within 42, so a
    // small move down does not hide it. The idle test keeps a running slide from being restarted,
    // and the event is passed on in any case.
    if (event->type() == QEvent::MouseMove && m_impl->IsCursorNearTop(21) &&
        m_impl->IsToolBarHidden() && m_impl->idle)
        m_impl->ChangeToolBarState();
    return QMainWindow::eventFilter(watched, event);
}

void PresentationWindow::closeEvent(QCloseEvent* event) {
    // Closing hides the window, which ends the slide show through OnHide.
    QMainWindow::closeEvent(event);
}

void PresentationWindow::contextMenuEvent(QContextMenuEvent* event) {
    const QWidget* toolBar = m_impl->toolBar;
    // The toolbar sits inside the central widget, so its corner is mapped to window coordinates,
    // the ones event->pos() uses. A click on the bar opens no menu.
    if (QRect(toolBar->mapTo(this, QPoint(0, 0)), toolBar->size()).contains(event->pos())) return;
    QMenu menu(this);
    menu.setObjectName("PresentationWindowMouseMenu");
    menu.addAction(m_impl->nextPageAction);
    menu.addAction(m_impl->previousPageAction);
    menu.addSeparator();
    menu.addAction(m_impl->rotateLeftAction);
    menu.addAction(m_impl->rotateRightAction);
    menu.addSeparator();
    menu.addAction(m_impl->closeAction);
    // exec returns only when the menu has closed, so a local menu is enough. The actions belong to
    // the window and outlive it.
    menu.exec(event->globalPos());
}

void PresentationWindow::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    m_impl->view->setFocus(Qt::OtherFocusReason);
    m_impl->timer.start();
    // With fewer than two pages there is nowhere to go, so both the menu actions and the buttons
    // are disabled.
    if (m_impl->RowCount() < 2) {
        for (QAction* action : {m_impl->nextPageAction, m_impl->previousPageAction})
            action->setEnabled(false);
        for (QToolButton* button : {m_impl->nextPageButton, m_impl->prevPageButton})
            button->setEnabled(false);
    }
}

void PresentationWindow::hideEvent(QHideEvent* event) {
    QMainWindow::hideEvent(event);
    emit OnHide();
}

void PresentationWindow::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) m_impl->Retranslate();
    QMainWindow::changeEvent(event);
}

}  // namespace Kestrix::PDF::Presentation::UI
