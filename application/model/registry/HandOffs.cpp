// Features run by other parts of the program for the current document: the slide show and the
// drawn signature.
#include <glog/logging.h>

#include <QPointer>

#include "ModelController.h"
#include "SignatureDialog.h"
#include "model/PagesModel.h"
#include "slideshow/PresentationController.h"

namespace Kestrix::PDF {

// Called once, from the constructor, after m_presentation is made. A second call would double the
// connections and run each slot twice per signal.
void ModelController::ConnectHandOffs() {
    connect(m_presentation.get(), &Presentation::PresentationController::SlideShowClosed, this,
            &ModelController::onSlideShowClosed);
    // The dialog runs its own event loop: not inside the QML call that asked for it.
    connect(this, &ModelController::AddSignatureInternal, this,
            &ModelController::onAddSignatureRequested, Qt::QueuedConnection);
}

// The show starts on the model's current page; onSlideShowClosed later takes the page index it
// closed with back to the document.
void ModelController::enterPreviewMode() {
    const PagesModel* model = FindModel(m_currentPath);
    if (!model) {
        LOG(ERROR) << Q_FUNC_INFO << ": "
                   << "Trying to open: " << m_currentPath
                   << " in presentation mode, when document is closed. Aborting.";
        return;
    }
    m_presentation->EnterSlideShow(static_cast<int>(model->GetDocumentId()),
                                   model->GetCurrentPageIndex());
}

void ModelController::onSlideShowClosed(int pageIndex) {
    // The window comes back first; its receiver may switch or close documents.
    emit slideShowClosed();
    // Looked up after the signal, not before: a receiver that closes the document would leave an
    // earlier pointer dangling.
    PagesModel* model = FindModel(m_currentPath);
    if (!model) {
        LOG(ERROR) << Q_FUNC_INFO << ": "
                   << "Closed presentation for already closed document";
        return;
    }
    emit model->showDestination(pageIndex, 0.0, 0.0);
}

// Returns before any dialog is shown; onAddSignatureRequested runs later through the queued
// connection.
void ModelController::requestAddSignature(int pageIndex, double imageCenterPositionX,
                                          double imageCenterPositionY) {
    emit AddSignatureInternal(pageIndex, imageCenterPositionX, imageCenterPositionY);
}

// An empty factory is accepted; signature requests then end with an error in the log.
void ModelController::SetSignatureDialogFactory(SignatureDialogFactory factory) {
    m_signatureDialogFactory = std::move(factory);
}

void ModelController::onAddSignatureRequested(int pageIndex, double imageCenterPositionX,
                                              double imageCenterPositionY) {
    // exec below runs a nested event loop in which the dialog can be destroyed; a QPointer then
    // turns null, where a plain pointer would dangle.
    QPointer<UI::SignatureDialog> dialog =
        m_signatureDialogFactory ? m_signatureDialogFactory() : nullptr;
    if (!dialog) {
        LOG(ERROR) << "No signature dialog is available";
        return;
    }
    // Connected before exec, which returns only once the dialog is finished.
    connect(dialog, &UI::SignatureDialog::imageDialogRequested, this,
            &ModelController::imageDialogRequestedForSigning);
    const bool accepted = dialog->exec() == QDialog::Accepted;
    if (!dialog) return;  // gone with its parent while it ran
    // Read while the dialog still exists, since it is handed over for deletion next.
    const QImage signature = accepted ? dialog->GetImage() : QImage();
    // Placed ahead of the remaining returns, so a cancelled request, or one whose document has
    // gone, still disposes of the dialog.
    dialog->deleteLater();
    if (!accepted) return;
    // Tested after the dialog, because the document may have been closed while it was open.
    if (!FindModel(m_currentPath)) {
        LOG(ERROR) << Q_FUNC_INFO << ": "
                   << "No current document for the signature";
        return;
    }
    LOG(WARNING) << "The signature (" << signature.width() << "x" << signature.height()
                 << ") cannot be placed on page " << pageIndex << " at " << imageCenterPositionX
                 << ", " << imageCenterPositionY << ": pages take no image objects in this build";
}

}  // namespace Kestrix::PDF
