// Copies of the current document for the conversion and merge windows. The copy is an export
// of all pages: the open document keeps its own path and its unsaved state.
#include <glog/logging.h>

#include <QFileInfo>

#include "ModelController.h"
#include "model/DocumentWriter.h"
#include "model/PagesModel.h"

namespace Kestrix::PDF {

QUrl ModelController::saveCurrentDocAsTempDoc() {
    PagesModel* model = FindModel(m_currentPath);
    if (!model) {
        LOG(WARNING) << "Path to current file is empty";
        return {};
    }
    const QString copy =
        m_tempCopies.Reserve(QFileInfo(QString::fromStdString(m_currentPath)).fileName());
    if (copy.isEmpty()) {
        onFileSaveError();
        return {};
    }
    // A failed write has been reported by the page model.
    if (!model->Writer().CreateTempDocument(copy)) {
        m_tempCopies.Remove(copy);
        return {};
    }
    VLOG(30) << "Document copy written: " << copy.toStdString();
    return QUrl::fromLocalFile(copy);
}

bool ModelController::removeTempDoc(QUrl copy) {
    return copy.isLocalFile() && m_tempCopies.Remove(copy.toLocalFile());
}

bool ModelController::IsOwnTempCopy(const QString& localPath) const {
    return m_tempCopies.Owns(localPath);
}

}  // namespace Kestrix::PDF
