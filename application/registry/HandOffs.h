#pragma once

#include <QObject>
#include <functional>
#include <memory>

#include "WindowServices.h"

namespace Kestrix::PDF {

class DocumentTable;
class IPDFProvider;
namespace Presentation {
class PresentationController;
}

// Features run by other parts of the program for the current document: the slide show and the
// drawn signature. GUI thread only.
class HandOffs : public QObject {
    Q_OBJECT
public:
    // Makes the drawn-signature dialog for one request; it is run and disposed of here.
    using SignatureDialogFactory = decltype(WindowServices::signatureDialog);

    HandOffs(std::shared_ptr<IPDFProvider> engine, DocumentTable& documents,
             SignatureDialogFactory signatureDialogFactory);
    ~HandOffs() override;

    void EnterPreviewMode();
    void RequestAddSignature(int pageIndex, double imageCenterPositionX,
                             double imageCenterPositionY);
    Presentation::PresentationController& GetPresentationController() const {
        return *m_presentation;
    }
    void SetSignatureDialogFactory(SignatureDialogFactory factory);

signals:
    void slideShowClosed();
    void signatureAdded(int pageIndex, int signatureId);
    void imageDialogRequestedForSigning();
    // Carries a signature request to a later turn of the event loop.
    void AddSignatureInternal(int pageIndex, double imageCenterPositionX,
                              double imageCenterPositionY);

private slots:
    void onSlideShowClosed(int pageIndex);
    void onAddSignatureRequested(int pageIndex, double imageCenterPositionX,
                                 double imageCenterPositionY);

private:
    DocumentTable& m_documents;
    std::unique_ptr<Presentation::PresentationController> m_presentation;
    SignatureDialogFactory m_signatureDialogFactory;
};

}  // namespace Kestrix::PDF
