#pragma once

#include <QObject>
#include <QString>
#include <cstddef>
#include <functional>

#include "kestrix/DocInterfacesExport.h"

// Declared only, so that the interface library needs no Qt GUI module.
class QImage;

namespace Kestrix::PDF {

// The persistent list of recently opened documents, newest first.
class KESTRIX_DOCINTERFACES_EXPORT AbstractRecentDocStore : public QObject {
    Q_OBJECT

public:
    explicit AbstractRecentDocStore(QObject* parent = nullptr);
    ~AbstractRecentDocStore() override;

    // Takes a preview image, on the store's thread, maybe on a later turn of its event loop.
    using PreviewDelivery = std::function<void(const QImage&)>;
    using PreviewRequest = std::function<void(const QString& path, PreviewDelivery deliver)>;
    // Gives stores that keep preview images a way to ask for one of a document path.
    virtual void SetImageGetCallback(const PreviewRequest& callback) = 0;
    virtual void Add(const QString& path) = 0;
    virtual void Remove(const QString& path) = 0;
    virtual void Clear() = 0;
    virtual size_t FilesCount() const = 0;
    virtual size_t Limit() const = 0;
    // Null strings for an index out of range.
    virtual QString GetPreviewPath(int index) const = 0;
    virtual QString GetDocumentPath(int index) const = 0;

signals:
    void FileAdded();
    void FileRemoved();
};

}  // namespace Kestrix::PDF
