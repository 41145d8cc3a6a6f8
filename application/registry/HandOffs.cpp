/*
 * Presents the current document as a slide show and puts drawn signatures on its pages. Both jobs
 * span time in which the document can change or close, so each step asks the document table for
 * the current model again instead of keeping a pointer. A signature request passes through a
 * queued signal to a modal dialog, and an accepted drawing is then added to the page through the
 * model.
 */
#include "HandOffs.h"

#include <glog/logging.h>

#include <QPointer>
#include <optional>

#include "DocumentTable.h"
#include "SignatureDialog.h"
#include "model/DocumentView.h"
#include "model/ObjectWriting.h"
#include "model/PagesModel.h"
#include "slideshow/PresentationController.h"

namespace Kestrix::PDF {

namespace {
// Runs the dialog modally and disposes of it; the drawing when it was accepted.
std::optional<QImage> RunSignatureDialog(UI::SignatureDialog* dialog, HandOffs* handOffs) {
    // exec() runs a nested event loop in which the dialog can be deleted; the QPointer turns null
    // then, where the raw pointer would dangle.
    const QPointer<UI::SignatureDialog> guard(dialog);
    QObject::connect(dialog, &UI::SignatureDialog::imageDialogRequested, handOffs,
                     &HandOffs::imageDialogRequestedForSigning);
    const bool accepted = dialog->exec() == QDialog::Accepted;
    if (!guard) return std::nullopt;  // gone with its parent while it ran
    std::optional<QImage> image;
    if (accepted) image = dialog->GetImage();
    // The image is taken first, and deletion waits for the event loop, so events of the dialog
    // still being handled can finish.
    dialog->deleteLater();
    return image;
}
}  // namespace

HandOffs::HandOffs(std::shared_ptr<IPDFProvider> engine, DocumentTable& documents,
                   SignatureDialogFactory signatureDialogFactory)
    : m_documents(documents),
      m_presentation(std::make_unique<Presentation::PresentationController>(std::move(engine))),
      m_signatureDialogFactory(std::move(signatureDialogFactory)) {
    connect(m_presentation.get(), &Presentation::PresentationController::SlideShowClosed, this,
            &HandOffs::onSlideShowClosed);
    // The dialog runs its own event loop: not inside the QML call that asked for it.
    connect(this, &HandOffs::AddSignatureInternal, this, &HandOffs::onAddSignatureRequested,
            Qt::QueuedConnection);
}

// Defined here because the header only forward-declares PresentationController, and the unique_ptr
// needs the complete type to delete it.
HandOffs::~HandOffs() = default;

void HandOffs::EnterPreviewMode() {
    const PagesModel* model = m_documents.CurrentModel();
    if (!model) {
        LOG(ERROR) << Q_FUNC_INFO << ": "
                   << "Trying to open: " << m_documents.CurrentPath()
                   << " in presentation mode, when document is closed. Aborting.";
        return;
    }
    m_presentation->EnterSlideShow(static_cast<int>(model->GetDocumentId()),
                                   model->View().GetCurrentPageIndex());
}

void HandOffs::onSlideShowClosed(int pageIndex) {
    // The window comes back first; its receiver may switch or close documents.
    emit slideShowClosed();
    // Looked up only after the signal above, since a pointer taken before it could belong to a
    // document its receivers closed.
    PagesModel* model = m_documents.CurrentModel();
    if (!model) {
        LOG(ERROR) << Q_FUNC_INFO << ": "
                   << "Closed presentation for already closed document";
        return;
    }
    emit model->showDestination(pageIndex, 0.0, 0.0);
}

void HandOffs::RequestAddSignature(int pageIndex, double imageCenterPositionX,
                                   double imageCenterPositionY) {
    emit AddSignatureInternal(pageIndex, imageCenterPositionX, imageCenterPositionY);
}

void HandOffs::SetSignatureDialogFactory(SignatureDialogFactory factory) {
    m_signatureDialogFactory = std::move(factory);
}

void HandOffs::onAddSignatureRequested(int pageIndex, double imageCenterPositionX,
                                       double imageCenterPositionY) {
    // Stays empty when there is no factory, the factory gives null, the user cancels or the dialog
    // is destroyed; all of these end quietly at the check below.
    std::optional<QImage> signature;
    if (m_signatureDialogFactory) {
        if (UI::SignatureDialog* dialog = m_signatureDialogFactory())
            signature = RunSignatureDialog(dialog, this);
    } else {
        LOG(ERROR) << "No signature dialog is available";
    }
    if (!signature || signature->isNull()) return;
    // The dialog ran its own event loop: the document may have gone meanwhile.
    PagesModel* model = m_documents.CurrentModel();
    if (!model) {
        LOG(ERROR) << Q_FUNC_INFO << ": "
                   << "No current document for the signature";
        return;
    }
    const int id = model->Objects().AddImageToPage(*signature, pageIndex, imageCenterPositionX,
                                                   imageCenterPositionY);
    // A negative id announces nothing, so receivers of signatureAdded get an id of 0 or more.
    if (id >= 0) emit signatureAdded(pageIndex, id);
}

}  // namespace Kestrix::PDF
