/*
 * Runs one slide show at a time: EnterSlideShow builds and connects a page model and a window, and
 * onWindowHidden takes them down once the window hides. Neither object has a parent, so the
 * controller deletes both and tracks them with QPointer; a non-null window means a show is open.
 * Both teardown paths detach the model from the window, undo the rotations, then delete.
 */
#include "slideshow/PresentationController.h"

#include <glog/logging.h>

#include <QCursor>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>

#include "../Statistic/PresentationStatistic.h"
#include "../UI/PresentationWindow.h"
#include "DocumentModel.h"

namespace Kestrix::PDF::Presentation {

namespace {

// Logical dots per inch of the screen that holds the whole window, else of the first screen.
double LogicalDpi(const QWidget& window) {
    const QList<QScreen*> screens = QGuiApplication::screens();
    // The caller divides by 72, so without a screen the scale becomes 1.
    if (screens.isEmpty()) return 72.0;
    for (QScreen* screen : screens)
        if (screen->geometry().contains(window.geometry())) return screen->logicalDotsPerInch();
    return screens.first()->logicalDotsPerInch();
}

// The cursor may lie outside every screen, hence the primary one as fallback; with no screens at
// all the result is null.
QScreen* ScreenUnderCursor() {
    QScreen* screen = QGuiApplication::screenAt(QCursor::pos());
    return screen ? screen : QGuiApplication::primaryScreen();
}

}  // namespace

struct PresentationController::Impl {
    std::shared_ptr<IPDFProvider> provider;
    QPointer<UI::PresentationWindow> window;
    QPointer<DocumentModel> model;
    std::shared_ptr<PresentationStatistic> statistic = std::make_shared<PresentationStatistic>();
    const double initialPixelRatio = 1.0;
    const double initialDpiScale = 1.0;
};

PresentationController::PresentationController(const std::shared_ptr<IPDFProvider>& provider)
    : m_impl(std::make_unique<Impl>()) {
    m_impl->provider = provider;
}

PresentationController::~PresentationController() {
    // The window has no parent; left open it would outlive the document hub it renders from.
    if (!m_impl->window) return;
    // Cut first, so that a hide during the deletion cannot reach onWindowHidden and emit
    // SlideShowClosed.
    m_impl->window->disconnect(this);
    if (m_impl->model) {
        m_impl->window->ResetModel();
        m_impl->model->RestoreDocumentState();
        delete m_impl->model;
    }
    delete m_impl->window;
}

std::shared_ptr<Statistics::IStatisticProvider> PresentationController::GetStatisticProvider()
    const {
    return m_impl->statistic;
}

void PresentationController::EnterSlideShow(int documentId, int page) {
    // The arguments are ignored here: with document 1 showing, a call for document 2 raises
    // document 1's window.
    if (m_impl->window) {
        m_impl->window->raise();
        m_impl->window->activateWindow();
        return;
    }
    auto* model = new DocumentModel(documentId, m_impl->provider);
    m_impl->model = model;
    model->SetScreenInfo(m_impl->initialPixelRatio, m_impl->initialDpiScale);

    auto* window = new UI::PresentationWindow();
    m_impl->window = window;
    m_impl->statistic->AttachToWindow(window);
    // Without a size provider the model would render pages at their own size instead of the
    // view's.
    model->SetViewSizeProvider(window->GetSizeProvider());
    window->SetModel(model);
    window->SetCurrentPage(page);
    // Without a window manager full-screen is not granted; the screen's size then still is.
    if (QScreen* screen = ScreenUnderCursor()) window->setGeometry(screen->geometry());
    window->showFullScreen();

    // The window is on its screen now, so the real values replace the initial ones; 96 dpi gives a
    // scale of about 1.33.
    model->SetScreenInfo(window->devicePixelRatio(), LogicalDpi(*window) / 72.0);
    connect(window, &UI::PresentationWindow::RotatePageLeft, model, &DocumentModel::RotatePageLeft);
    connect(window, &UI::PresentationWindow::RotatePageRight, model,
            &DocumentModel::RotatePageRight);
    connect(window, &UI::PresentationWindow::OnHide, this, &PresentationController::onWindowHidden);
    VLOG(10) << "Slide show of document " << documentId << " opened at page " << page;
}

void PresentationController::onWindowHidden() {
    UI::PresentationWindow* window = m_impl->window;
    // A window may hide again before its deferred deletion; its slide show has ended already.
    if (!window) return;
    window->disconnect(this);
    const auto page = static_cast<int>(window->GetCurrentPageIndex());
    window->ResetModel();
    if (m_impl->model) {
        m_impl->model->RestoreDocumentState();
        m_impl->model->deleteLater();
    }
    // Deferred because this slot runs inside the window's own signal; deleting the sender here
    // would pull it from under its caller.
    window->deleteLater();
    // The QPointer would turn null only at the actual deletion; cleared now, it lets a
    // SlideShowClosed handler open a new show at once.
    m_impl->window = nullptr;
    emit SlideShowClosed(page);
}

}  // namespace Kestrix::PDF::Presentation
