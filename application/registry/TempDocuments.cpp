/*
 * Writes the current document to a private temporary copy and later deletes it on request. The
 * path is reserved first, then the page model's writer fills it, and the caller receives the
 * copy's URL or an empty one on failure.
 */
#include "TempDocuments.h"

#include <glog/logging.h>

#include <QFileInfo>

#include "DocumentTable.h"
#include "PageModelRelays.h"
#include "model/DocumentWriter.h"
#include "model/PagesModel.h"

namespace Kestrix::PDF {

TempDocuments::TempDocuments(DocumentTable& documents, PageModelRelays& relays)
    : m_documents(documents), m_relays(relays) {}

void TempDocuments::SaveCurrentDocAsTempDoc(std::function<void(QUrl copy)> then) {
    PagesModel* model = m_documents.CurrentModel();
    if (!model) {
        LOG(WARNING) << "Path to current file is empty";
        // Without a current document or a folder the answer comes before this call returns, so
        // callers must be ready for that.
        return then({});
    }
    const QString copy = m_tempCopies.Reserve(
        QFileInfo(QString::fromStdString(m_documents.CurrentPath())).fileName());
    if (copy.isEmpty()) {
        m_relays.onFileSaveError();
        return then({});
    }
    model->Writer().CreateTempDocument(copy, [this, copy, then](bool written) {
        // A failed write has been reported by the page model.
        if (!written) {
            // The reservation is given back, or its folder would stay until this object goes.
            m_tempCopies.Remove(copy);
            return then({});
        }
        VLOG(30) << "Document copy written: " << copy.toStdString();
        then(QUrl::fromLocalFile(copy));
    });
}

bool TempDocuments::RemoveTempDoc(QUrl copy) {
    // A URL that names no local file is refused before the lookup.
    return copy.isLocalFile() && m_tempCopies.Remove(copy.toLocalFile());
}

bool TempDocuments::IsOwnTempCopy(const QString& localPath) const {
    return m_tempCopies.Owns(localPath);
}

}  // namespace Kestrix::PDF
