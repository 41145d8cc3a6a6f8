#pragma once

#include <QObject>
#include <QString>
#include <QUrl>
#include <QVariantList>
#include <memory>
#include <optional>

#include "documenthub/BridgeFuture.h"
#include "model/SerialSteps.h"

class QImage;

namespace Kestrix::PDF {

class DocumentContext;
class FormInput;
class ObjectWriting;
enum class WriteOutcome;

// Writing the document out: saving it over its file or as another, a copy of all or some of its
// pages, and pages as picture files. Every page object with pending changes is written into the
// engine document first.
//
// The saves clear hasChanges only on success. A write refused for a reason of its own emits
// fileChangedOnDiskError when another program changed the file since it was read (a copy
// elsewhere can still be saved), sourceRewrittenError when the document reads its pages from a
// file another program rewrote in place (nothing can be written from it any more),
// signaturesWouldBreak when the document is signed and the save would invalidate that, or
// diskFullError when the disk (or the user's quota) had no room for the file; any other failure
// emits fileSaveError (unknownError for a copy of some pages).
class DocumentWriter : public QObject {
    Q_OBJECT
public:
    // A successful save holds every form change the engine made before it.
    DocumentWriter(DocumentContext& context, ObjectWriting& objects, FormInput& forms);
    ~DocumentWriter() override;

    bool SaveDocument();
    bool SaveDocumentAs(const QString& path);
    // The user agreed: from now on saves may invalidate the document's digital signatures.
    bool AllowBreakingSignatures();
    // Writes a copy of the whole document; the document keeps its own path and changed flag.
    bool CreateTempDocument(const QString& path);
    void SavePagesToDocumentRequested(const QVariantList& pages, const QUrl& url);
    // After the user agreed to replace the file that stopped an export, the same call for that
    // one page goes on with the pages that were still to come; those still ask before
    // replacing. The export is a page operation of its own: the pages it names are those the
    // operations asked before it leave.
    void SavePagesToImagesRequested(const QVariantList& pages, const QUrl& url, bool override);

signals:
    void unknownError();
    void fileSaveError();
    void fileChangedOnDiskError();
    void sourceRewrittenError();
    void signaturesWouldBreak();
    void diskFullError();
    void fileExistsError(QString filePath, QUrl url, int idx);

private:
    // The pages not yet written when an image export stopped at an existing file.
    struct ImageExportRemainder {
        QUrl url;
        int page = -1;
        QVariantList rest;
    };

    bool explainRefusal(WriteOutcome outcome);
    bool finishSave(BridgeFuture<bool> result, const char* operation);
    bool applyChangesBeforeWrite();
    struct ImageExport;
    void exportNextImage(const std::shared_ptr<ImageExport>& exporting,
                         const SerialSteps::Done& done);
    // False stops the export: the page was not written.
    bool writeImageFile(const QImage& image, const QString& file);

    DocumentContext& m_context;
    ObjectWriting& m_objects;
    FormInput& m_forms;
    std::optional<ImageExportRemainder> m_imageExportRemainder;
};

}  // namespace Kestrix::PDF
