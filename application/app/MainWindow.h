#pragma once

#include <kestrix/ICustomizationManager.h>

#include <QMainWindow>
#include <QPointer>
#include <QWindow>
#include <memory>

namespace Kestrix::PDF::UI {

// The framework's main window: never shown, parent of native dialogs. It mirrors the QML
// window's geometry, composes the window title the QML window shows, and turns a close request
// into a relay that the QML interface answers with its save prompts.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(QWidget* parent = nullptr);

    void SetCustomizationManager(std::shared_ptr<App::ICustomizationManager> customization);
    // The QML window whose state closing reports.
    void SetTiedWindow(QWindow* window) { m_tiedWindow = window; }
    void UpdateProductName();
    // Reports the geometry through SaveCurrentSettings, as closing does.
    void ReportGeometry();

public slots:
    void SetCurrentDocumentTitle(QString title);

signals:
    void AboutToClose();
    void SaveCurrentSettings(int x, int y, int width, int height, bool isMaximized);

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    std::shared_ptr<App::ICustomizationManager> m_customization;
    QString m_documentTitle;
    QPointer<QWindow> m_tiedWindow;
};

}  // namespace Kestrix::PDF::UI
