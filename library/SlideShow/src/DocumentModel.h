#pragma once

#include <QAbstractListModel>
#include <QSize>
#include <cstdint>
#include <memory>

namespace Kestrix::PDF {
class IPDFProvider;
class IViewSizeProvider;
}  // namespace Kestrix::PDF

namespace Kestrix::PDF::Presentation {

// Pixel size of a page image that, drawn at `pixelRatio`, fills `view` keeping the page's
// aspect ratio. `pageSize` is in points; `dpiScale` is the screen's logical dpi / 72.
QSize FittedImageSize(QSizeF pageSize, QSize view, double dpiScale, double pixelRatio);

// One row per page of an open document; a row's display data is the page rendered for the
// slide-show view. Nothing is cached: every request renders again. Rotations act on the
// document itself and are undone, newest first, by RestoreDocumentState.
class DocumentModel : public QAbstractListModel {
    Q_OBJECT
public:
    DocumentModel(std::int64_t documentId, const std::shared_ptr<IPDFProvider>& provider);
    ~DocumentModel() override;

    void SetViewSizeProvider(const std::shared_ptr<IViewSizeProvider>& sizeProvider);
    // Every row is announced as changed, so that the view renders it again.
    void SetScreenInfo(double devicePixelRatio, double dpiScale);

    void RotatePageLeft(int page);
    void RotatePageRight(int page);
    void RestoreDocumentState();

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;

    void rotate(int page, int rotation, int undoRotation);
    void turnPage(int page, int rotation);
};

}  // namespace Kestrix::PDF::Presentation
