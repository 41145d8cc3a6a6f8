#pragma once

#include <QImage>
#include <QObject>
#include <QSizeF>
#include <QString>
#include <QUrl>
#include <QVariantList>
#include <QVariantMap>

namespace Kestrix::PDF {

class DocumentTable;

// Page commands of the user interface, passed on to the current document's page model (or the
// named one), with the checks and answers the user interface expects. GUI thread only.
class CurrentDocumentCommands : public QObject {
    Q_OBJECT
public:
    explicit CurrentDocumentCommands(DocumentTable& documents);

    void PrintDocument(QString source);
    void AddBlankPage(int dstIndex);
    void MovePages(QVariantList pageIndexes, int dstIndex);
    void SavePages(QVariantList pageIndexes, QUrl url);
    void SavePagesToImages(QVariantList pageIndexes, QUrl url, bool override);
    void RotatePages(QVariantList pageIndexes, bool clockwise);
    void ReversePages(QVariantList pageIndexes);
    void DeletePages(QVariantList pageIndexes);
    void RemoveEmptyTextObjects();
    void AppendFiles(QVariantMap infoOpening);
    // Draws page `index` of the current document at the size; pageCustomImageReady brings it.
    void RequestPageCustomImage(int index, QSizeF requiredSize);
    bool IsFileChanged(QUrl filePath) const;
    static bool IsClipboardEmpty();
    // Zooms the document (the current one when empty).
    void ChangeContentZoom(int percent, const QUrl& document);

signals:
    void selectChanged(int fromIndex, int pagesCount);
    void pageCustomImageReady(int index, QImage image);
    void TrackPrint(bool allPages, QString source);

private:
    DocumentTable& m_documents;
};

}  // namespace Kestrix::PDF
