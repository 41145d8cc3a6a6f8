#pragma once

#include <QAbstractListModel>
#include <QMainWindow>
#include <cstdint>
#include <memory>

namespace Kestrix::PDF {
class IViewSizeProvider;
}

namespace Kestrix::PDF::Presentation::UI {

// The full-screen slide-show window: the page view with a toolbar that slides away after
// three seconds without use and comes back when the mouse reaches the top of the screen.
// Every hide, whatever its cause, is reported by OnHide.
class PresentationWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit PresentationWindow(QWidget* parent = nullptr);
    ~PresentationWindow() override;

    // Shows page 0 of the model; the page counter and the page edit's range follow it.
    void SetModel(QAbstractListModel* model);
    // Clamped to the document's pages.
    void SetCurrentPage(int page);
    std::int64_t GetCurrentPageIndex() const;
    std::shared_ptr<IViewSizeProvider> GetSizeProvider() const;
    void ResetModel();

signals:
    void OnHide();
    void RotatePageLeft(int index);
    void RotatePageRight(int index);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    class Impl;
    std::unique_ptr<Impl> m_impl;
};

}  // namespace Kestrix::PDF::Presentation::UI
