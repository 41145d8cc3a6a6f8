#include "MainWindow.h"

#include <QCloseEvent>

namespace Kestrix::PDF::UI {

MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent) {
    UpdateProductName();
}

void MainWindow::SetCustomizationManager(
    std::shared_ptr<App::ICustomizationManager> customization) {
    m_customization = std::move(customization);
}

void MainWindow::SetCurrentDocumentTitle(QString title) {
    m_documentTitle = std::move(title);
    UpdateProductName();
}

void MainWindow::UpdateProductName() {
    if (!m_customization) {
        setWindowTitle(QStringLiteral("Kestrix Folvex"));
        return;
    }
    const QString product =
        QString::fromStdString(m_customization->GetProductNameWithOrgVersioned());
    setWindowTitle(m_documentTitle.isEmpty() ? product : m_documentTitle + " - " + product);
}

void MainWindow::ReportGeometry() {
    // This window is never shown, so it is never maximized itself: the state is the QML
    // window's, or the geometry of a maximized window would be stored as the windowed one.
    const bool maximized =
        m_tiedWindow ? m_tiedWindow->visibility() == QWindow::Maximized : isMaximized();
    emit SaveCurrentSettings(x(), y(), width(), height(), maximized);
}

void MainWindow::closeEvent(QCloseEvent* event) {
    ReportGeometry();
    emit AboutToClose();
    event->ignore();
}

void MainWindow::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) UpdateProductName();
    QMainWindow::changeEvent(event);
}

}  // namespace Kestrix::PDF::UI
