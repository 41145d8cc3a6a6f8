/*
 * Routes page commands to a document's page model. Most calls look up the current model at the
 * time of the call and do nothing further without one; IsFileChanged and ChangeContentZoom can
 * address a document by its path. The work is done by the model's parts for printing, writing,
 * page operations and view, while this class checks arguments and emits the signals that answer
 * the caller. The VLOG(30) lines appear only at glog verbosity 30 or higher.
 */
#include "CurrentDocumentCommands.h"

#include <glog/logging.h>

#include "DocumentTable.h"
#include "MovedPages.h"
#include "model/ClipboardWrapper.h"
#include "model/DocumentPrinting.h"
#include "model/DocumentView.h"
#include "model/DocumentWriter.h"
#include "model/PageOperations.h"
#include "model/PagesModel.h"

namespace Kestrix::PDF {

// Keeps a reference, so the table must outlive this object.
CurrentDocumentCommands::CurrentDocumentCommands(DocumentTable& documents)
    : m_documents(documents) {}

// The source text is handed on unchanged in TrackPrint. Its first argument is true only for
// QPrinter::AllPages, so a page range or a selection reports false.
void CurrentDocumentCommands::PrintDocument(QString source) {
    VLOG(30) << "Printing document...";
    PagesModel* model = m_documents.CurrentModel(Q_FUNC_INFO);
    if (!model) return;
    // Nothing printed (cancelled, not allowed or no printer): nothing to count.
    if (const auto range = model->Printing().PrintDocument())
        emit TrackPrint(*range == QPrinter::AllPages, source);
}

void CurrentDocumentCommands::AddBlankPage(int dstIndex) {
    VLOG(30) << "Add blank page";
    if (PagesModel* model = m_documents.CurrentModel(Q_FUNC_INFO))
        model->Operations().AddBlankPage(dstIndex);
}

void CurrentDocumentCommands::SavePages(QVariantList pageIndexes, QUrl url) {
    if (PagesModel* model = m_documents.CurrentModel(Q_FUNC_INFO))
        model->Writer().SavePagesToDocumentRequested(pageIndexes, url);
}

// The override flag is passed on as given; nothing is checked against the disk here.
void CurrentDocumentCommands::SavePagesToImages(QVariantList pageIndexes, QUrl url, bool override) {
    if (PagesModel* model = m_documents.CurrentModel(Q_FUNC_INFO))
        model->Writer().SavePagesToImagesRequested(pageIndexes, url, override);
}

void CurrentDocumentCommands::RotatePages(QVariantList pageIndexes, bool clockwise) {
    VLOG(30) << "Rotate page(s)";
    if (PagesModel* model = m_documents.CurrentModel(Q_FUNC_INFO))
        model->Operations().RotatePagesRequested(pageIndexes, clockwise);
}

void CurrentDocumentCommands::ReversePages(QVariantList pageIndexes) {
    VLOG(30) << "Reverse page(s)";
    if (PagesModel* model = m_documents.CurrentModel(Q_FUNC_INFO))
        model->Operations().ReversePagesRequested(pageIndexes);
}

void CurrentDocumentCommands::DeletePages(QVariantList pageIndexes) {
    VLOG(30) << "Delete page(s)";
    if (PagesModel* model = m_documents.CurrentModel(Q_FUNC_INFO))
        model->Operations().DeletePagesRequested(pageIndexes);
}

// Drops the new text boxes the user left empty.
void CurrentDocumentCommands::RemoveEmptyTextObjects() {
    if (PagesModel* model = m_documents.CurrentModel(Q_FUNC_INFO)) model->removeEmptyTextObjects();
}

void CurrentDocumentCommands::RequestPageCustomImage(int index, QSizeF requiredSize) {
    PagesModel* model = m_documents.CurrentModel();
    if (!model) {
        LOG(ERROR) << "Function ModelController::requestPageCustomImage called for non-existent "
                      "file";
        // A null image is still sent, so that a caller waiting for this index gets an answer.
        emit pageCustomImageReady(index, QImage());
        return;
    }
    // The size is rounded to whole pixels, so 100.6 x 50.2 becomes 101 x 50. The callback captures
    // this object and the index, so the object must still exist when it runs, and the answer
    // carries the index that was asked for.
    model->Printing().RequestPageCustomImage(
        index, requiredSize.toSize(),
        [this, index](const QImage& image) { emit pageCustomImageReady(index, image); });
}

void CurrentDocumentCommands::MovePages(QVariantList pageIndexes, int dstIndex) {
    // Checked before the model is looked up; an empty list would leave nothing to move or select.
    if (pageIndexes.isEmpty()) {
        LOG(ERROR) << Q_FUNC_INFO << ": "
                   << "Empty page indexes";
        return;
    }
    PagesModel* model = m_documents.CurrentModel(Q_FUNC_INFO);
    if (!model) return;
    const int pageCount = model->rowCount();
    const auto outside = [pageCount](const QVariant& page) {
        return page.toInt() < 0 || page.toInt() >= pageCount;
    };
    // The target is a gap between pages and may equal the page count, meaning after the last page:
    // with 5 pages, targets run from 0 to 5 but page indexes only from 0 to 4. One bad index
    // rejects the whole move, so no part of it is carried out.
    if (dstIndex < 0 || dstIndex > pageCount ||
        std::any_of(pageIndexes.begin(), pageIndexes.end(), outside)) {
        LOG(ERROR) << Q_FUNC_INFO << ": "
                   << "Pages or target outside the document";
        return;
    }
    VLOG(30) << "Move page(s) in document";
    model->Operations().MovePages(pageIndexes, dstIndex);
    // Worked out from the same indexes and target as the move, then announced as a first page and
    // a count so the selection can follow the moved pages.
    const MovedPages moved = MovedPagesAfterMove(pageIndexes, dstIndex);
    emit selectChanged(moved.start, moved.count);
}

bool CurrentDocumentCommands::IsFileChanged(QUrl filePath) const {
    // Documents are looked up by local path as a std::string, so the URL is converted first. The
    // file need not be the current one.
    if (const PagesModel* model = m_documents.FindModel(filePath.toLocalFile().toStdString()))
        return model->HasChanges();
    LOG(ERROR) << "Function ModelController::isFileChanged called for non-existent file";
    // An unknown file is reported as unchanged, so the caller cannot tell the two cases apart from
    // the result.
    return false;
}

bool CurrentDocumentCommands::IsClipboardEmpty() {
    const auto type = ClipboardWrapper::GetClipboard().GetDataType();
    // Text counts as empty here, so only other kinds of clipboard data give false.
    return type == ClipboardWrapper::NoData || type == ClipboardWrapper::TextData;
}

void CurrentDocumentCommands::AppendFiles(QVariantMap infoOpening) {
    PagesModel* model = m_documents.CurrentModel();
    if (!model) {
        LOG(ERROR) << Q_FUNC_INFO << ": "
                   << "No current document to append files to";
        return;
    }
    VLOG(30) << "Append file(s)";
    // The map was taken by value, so it can be moved on without touching the caller's copy.
    model->appendFiles(std::move(infoOpening));
}

// Every tab zooms its own document, also while another tab is becoming current.
void CurrentDocumentCommands::ChangeContentZoom(int percent, const QUrl& document) {
    // An empty URL selects the current document. A URL that is not a local file is not empty, yet
    // converts to an empty path, so it does not fall back to the current one.
    const std::string key =
        document.isEmpty() ? m_documents.CurrentPath() : document.toLocalFile().toStdString();
    if (PagesModel* model = m_documents.FindModel(key)) {
        model->View().SetContentScale(percent);
        return;
    }
    LOG(ERROR) << "Function ModelController::ChangeContentZoomRequested called for non-existent "
                  "file";
}

}  // namespace Kestrix::PDF
