// Page commands of the user interface, passed on to the current document's page model.
#include <glog/logging.h>

#include "ModelController.h"
#include "MovedPages.h"
#include "model/ClipboardWrapper.h"
#include "model/DocumentPrinting.h"
#include "model/DocumentWriter.h"
#include "model/PageOperations.h"
#include "model/PagesModel.h"

namespace Kestrix::PDF {

// Looks the path up afresh on each call, so a command that comes after its document was closed
// gets null and a log line, not a stale pointer. The callers here then do nothing more.
PagesModel* ModelController::CurrentModel(const char* caller) const {
    PagesModel* model = FindModel(m_currentPath);
    if (!model) LOG(WARNING) << caller << ": no current document";
    return model;
}

// The flag sent with TrackPrint is true only for the range AllPages; any other range that was
// printed counts as false.
void ModelController::printDocument(QString source) {
    VLOG(30) << "Printing document...";
    PagesModel* model = CurrentModel(Q_FUNC_INFO);
    if (!model) return;
    // Nothing printed (cancelled, not allowed or no printer): nothing to count.
    if (const auto range = model->Printing().PrintDocument())
        emit TrackPrint(*range == QPrinter::AllPages, source);
}

void ModelController::addBlankPage(int dstIndex) {
    VLOG(30) << "Add blank page";
    if (PagesModel* model = CurrentModel(Q_FUNC_INFO)) model->Operations().AddBlankPage(dstIndex);
}

void ModelController::savePages(QVariantList pageIndexes, QUrl url) {
    if (PagesModel* model = CurrentModel(Q_FUNC_INFO))
        model->Writer().SavePagesToDocumentRequested(pageIndexes, url);
}

void ModelController::savePagesToImages(QVariantList pageIndexes, QUrl url, bool override) {
    if (PagesModel* model = CurrentModel(Q_FUNC_INFO))
        model->Writer().SavePagesToImagesRequested(pageIndexes, url, override);
}

void ModelController::rotatePages(QVariantList pageIndexes, bool clockwise) {
    VLOG(30) << "Rotate page(s)";
    if (PagesModel* model = CurrentModel(Q_FUNC_INFO))
        model->Operations().RotatePagesRequested(pageIndexes, clockwise);
}

void ModelController::reversePages(QVariantList pageIndexes) {
    VLOG(30) << "Reverse page(s)";
    if (PagesModel* model = CurrentModel(Q_FUNC_INFO))
        model->Operations().ReversePagesRequested(pageIndexes);
}

void ModelController::deletePages(QVariantList pageIndexes) {
    VLOG(30) << "Delete page(s)";
    if (PagesModel* model = CurrentModel(Q_FUNC_INFO))
        model->Operations().DeletePagesRequested(pageIndexes);
}

// Drops the new text boxes the user left empty.
void ModelController::removeEmptyTextObjects() {
    if (PagesModel* model = CurrentModel(Q_FUNC_INFO)) model->removeEmptyTextObjects();
}

// Answers through pageCustomImageReady in both cases, so the requester is told even when there is
// no current document.
void ModelController::requestPageCustomImage(int index, QSizeF requiredSize) {
    PagesModel* model = FindModel(m_currentPath);
    if (!model) {
        LOG(ERROR) << "Function ModelController::requestPageCustomImage called for non-existent "
                      "file";
        // Emitted before this call returns, so a receiver has to be connected before it asks.
        emit pageCustomImageReady(index, QImage());
        return;
    }
    // The captured index lets the receiver match an image to its request. toSize rounds to whole
    // numbers: 99.6 x 140.2 is asked for as 100 x 140.
    model->Printing().RequestPageCustomImage(
        index, requiredSize.toSize(),
        [this, index](const QImage& image) { emit pageCustomImageReady(index, image); });
}

// Checks the whole request before touching the model, so one bad index leaves every page where it
// was. After the move the pages are selected at their new place.
void ModelController::movePages(QVariantList pageIndexes, int dstIndex) {
    // An empty list needs its own test, as any_of below finds nothing wrong with it.
    if (pageIndexes.isEmpty()) {
        LOG(ERROR) << Q_FUNC_INFO << ": "
                   << "Empty page indexes";
        return;
    }
    PagesModel* model = CurrentModel(Q_FUNC_INFO);
    if (!model) return;
    const int pageCount = model->rowCount();
    const auto outside = [pageCount](const QVariant& page) {
        return page.toInt() < 0 || page.toInt() >= pageCount;
    };
    // The target may equal the page count, one past the last page, while a page index may not.
    // With 5 pages, targets 0 to 5 pass but only pages 0 to 4 do.
    if (dstIndex < 0 || dstIndex > pageCount ||
        std::any_of(pageIndexes.begin(), pageIndexes.end(), outside)) {
        LOG(ERROR) << Q_FUNC_INFO << ": "
                   << "Pages or target outside the document";
        return;
    }
    VLOG(30) << "Move page(s) in document";
    model->Operations().MovePages(pageIndexes, dstIndex);
    // Worked out from the same indexes and target as the move, without asking the model, so both
    // calls must get the same arguments.
    const MovedPages moved = MovedPagesAfterMove(pageIndexes, dstIndex);
    emit selectChanged(moved.start, moved.count);
}

// Works for any open document, not just the current one; a path that is not open is logged and
// answered with false.
bool ModelController::isFileChanged(QUrl filePath) {
    if (const PagesModel* model = FindModel(filePath.toLocalFile().toStdString()))
        return model->HasChanges();
    LOG(ERROR) << "Function ModelController::isFileChanged called for non-existent file";
    return false;
}

// Text counts as empty here, so only data of another type makes this false.
bool ModelController::isClipboardEmpty() const {
    const auto type = ClipboardWrapper::GetClipboard().GetDataType();
    return type == ClipboardWrapper::NoData || type == ClipboardWrapper::TextData;
}

}  // namespace Kestrix::PDF
