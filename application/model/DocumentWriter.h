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

// Writing the document out: saving it over its file or as another, a copy of all or some of its
// pages, and pages as picture files. Every page object with pending changes is written into the
// engine document first.
//
// The saves clear hasChanges only on success; a failure emits fileSaveError, or
// fileChangedOnDiskError when another program changed the file since it was read (with
// `savingOver` false when a copy was refused because the document's own bytes changed), or
// signaturesWouldBreak when the document is signed and the save would invalidate that, or
// diskFullError when the disk (or the user's quota) had no room for the file.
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
    void fileChangedOnDiskError(bool savingOver);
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

    bool finishSave(BridgeFuture<bool> result, const char* operation, bool savingOver);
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
