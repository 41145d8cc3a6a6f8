#pragma once

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPropertyAnimation>
#include <QTimer>
#include <QToolButton>
#include <map>
#include <memory>

#include "PresentationWindow.h"
#include "SizeProvider.h"
#include "ViewFrame.h"

namespace Kestrix::PDF::Presentation::UI {

// The window's widgets and the page and toolbar logic behind them.
class PresentationWindow::Impl : public QObject {
public:
    explicit Impl(PresentationWindow* window);
    ~Impl() override;

    void OnPageRequested(std::int64_t page);
    void OnNextPageRequested();
    void OnPreviousPageRequested();
    void ProcessPageEdit();
    void CheckPageText(const QString& text);
    void Retranslate();
    void ChangeToolBarState();
    void OnToolBarTimeout();
    // True when the mouse is within the window's top `rows` pixel rows.
    bool IsCursorNearTop(int rows) const;
    bool IsToolBarHidden() const;
    int RowCount() const;

    PresentationWindow* const window;
    QWidget* centralWidget = nullptr;
    ViewFrame* view = nullptr;
    QWidget* toolBar = nullptr;
    QToolButton* rotatePageLeft = nullptr;
    QToolButton* rotatePageRight = nullptr;
    QToolButton* prevPageButton = nullptr;
    QLineEdit* currentPageEdit = nullptr;
    QLabel* totalPageCounter = nullptr;
    QToolButton* nextPageButton = nullptr;
    QToolButton* exitFullScreenButton = nullptr;

    QPropertyAnimation animation;
    std::shared_ptr<SizeProvider> sizeProvider;
    QTimer timer;
    // True once a toolbar slide has finished; false while one is prepared or running.
    bool idle = false;
    QPointer<QAbstractListModel> model;

    QAction* nextPageAction;
    QAction* previousPageAction;
    QAction* rotateLeftAction;
    QAction* rotateRightAction;
    QAction* closeAction;
    // Shown in the context menu only: the view handles the keys itself.
    std::map<QAction*, QKeySequence> actionKeys;

private:
    void buildWidgets();
};

}  // namespace Kestrix::PDF::Presentation::UI
