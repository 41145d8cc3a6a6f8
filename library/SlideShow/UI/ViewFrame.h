#pragma once

#include <kestrix/KFrame.h>

#include <QAbstractListModel>
#include <QImage>
#include <QKeySequence>
#include <QList>
#include <QPointer>
#include <cstdint>

namespace Kestrix::PDF::Presentation::UI {

// Shows one row of its model, the page image, centred on a cleared background, and turns
// keys, clicks and the wheel into page requests. It changes its page only through GoToPage.
class ViewFrame : public KFrame {
    Q_OBJECT
public:
    explicit ViewFrame(QWidget* parent);

    // Drops the previous model's connections; the image and the current index stay.
    void SetDataModel(QAbstractListModel* model);
    void GoToPage(std::int64_t index);
    std::int64_t GetCurrentIndex() const;

signals:
    void FirstPageRequested();
    void LastPageRequested();
    void NextPageRequested();
    void PreviousPageRequested();
    void CloseRequested();

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void onDataChanged(const QModelIndex& first);

    QPointer<QAbstractListModel> m_model;
    std::int64_t m_currentIndex = 0;
    QImage m_image;  // of the current row; null means "fetch at the next paint"
    QList<QKeySequence> m_nextKeys;
    QList<QKeySequence> m_previousKeys;
    QList<QKeySequence> m_closeKeys;
    QList<QKeySequence> m_firstKeys;
    QList<QKeySequence> m_lastKeys;
};

}  // namespace Kestrix::PDF::Presentation::UI
