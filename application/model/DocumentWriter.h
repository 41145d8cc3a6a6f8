#pragma once

#include <QObject>
#include <QString>
#include <QUrl>
#include <QVariantList>
#include <cstdint>
#include <functional>
#include <map>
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
    // Whether the file was written, told on the GUI thread once the worker is done.
    using SaveAnswer = std::function<void(bool saved)>;

    // A successful save holds every form change the engine made before it.
    DocumentWriter(DocumentContext& context, ObjectWriting& objects, FormInput& forms);
    ~DocumentWriter() override;

    // The writes return at once and run one after the other; edits made meanwhile keep the
    // document changed. A writer destroyed first answers false later on this thread.
    void SaveDocument(SaveAnswer answer);
    void SaveDocumentAs(const QString& path, SaveAnswer answer);
    // The user agreed: from now on saves may invalidate the document's digital signatures.
    // `answer` learns whether the engine took it; saves asked afterwards are bound by it.
    void AllowBreakingSignatures(SaveAnswer answer);
    // Writes a copy of the whole document; the document keeps its own path and changed flag.
    void CreateTempDocument(const QString& path, SaveAnswer answer);
    // A write asked for has not been answered yet.
    bool IsSaving() const { return m_saves.IsBusy(); }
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
    void savingChanged(bool saving);

private:
    // The pages not yet written when an image export stopped at an existing file.
    struct ImageExportRemainder {
        QUrl url;
        int page = -1;
        QVariantList rest;
    };

    bool explainRefusal(WriteOutcome outcome);
    // What the file holds once written: the document's own file, or a copy of it.
    enum class Target { OwnFile, Copy };
    using Write = std::function<BridgeFuture<bool>()>;
    // Queues `write` after every save asked before and after the pending page object edits.
    void queueSave(const char* operation, Target target, Write write, SaveAnswer answer);
    void finishSave(WriteOutcome outcome, Target target, std::uint64_t formChanges,
                    std::uint64_t changesBefore);
    struct ImageExport;
    void exportNextImage(const std::shared_ptr<ImageExport>& exporting,
                         const SerialSteps::Done& done);
    // False stops the export: the page was not written.
    bool writeImageFile(const QImage& image, const QString& file);

    DocumentContext& m_context;
    ObjectWriting& m_objects;
    FormInput& m_forms;
    std::optional<ImageExportRemainder> m_imageExportRemainder;
    SerialSteps m_saves;
    // The answers of the saves asked for and not answered yet, by the order they were asked in.
    std::map<std::uint64_t, SaveAnswer> m_answers;
    std::uint64_t m_savesAsked = 0;
};

}  // namespace Kestrix::PDF
