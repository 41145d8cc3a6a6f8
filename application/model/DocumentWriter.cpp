/*
 * Runs a document's writes one step at a time and turns each result into an answer, a signal and
 * an updated changed flag. A save passes through queueSave, which waits its turn, has pending page
 * objects written, starts the provider's write and posts the outcome back to finishSave on the GUI
 * thread. Exporting some pages as a document bypasses that queue, and pictures are written as one
 * step among the context's page operations. An export stopped by an existing file leaves a
 * remainder that the next export request either takes up or drops.
 */
#include "model/DocumentWriter.h"

#include <glog/logging.h>

#include <QFileInfo>
#include <QImageWriter>
#include <QSaveFile>
#include <QTimer>
#include <stdexcept>

#include "diskaccess/WholeSaveFile.h"
#include "docengine/EngineError.h"
#include "kestrix/Exception.h"
#include "model/DocumentContext.h"
#include "model/FormInput.h"
#include "model/ObjectWriting.h"
#include "model/PageImageFiles.h"
#include "model/ThenOnGui.h"

namespace Kestrix::PDF {

// The header only declares this type, so a new outcome has to be added here, mapped in outcomeOf
// and given a case in explainRefusal.
enum class WriteOutcome {
    Written,
    Failed,
    FileChangedOnDisk,
    SourceRewritten,
    SignaturesWouldBreak,
    DiskFull
};

namespace {

// The outcome of an answered write; one that threw counts as failed, like one the bridge
// refused.
WriteOutcome outcomeOf(BridgeFuture<bool> result, const char* operation) {
    // Handlers are tried in order, so the one that can read an engine error code stands before the
    // general one. A plain false becomes Failed without a log line; only exceptions are logged
    // here.
    try {
        return result.get() ? WriteOutcome::Written : WriteOutcome::Failed;
    } catch (const Kestrix::Exception& e) {
        LOG(ERROR) << operation << " failed: " << e.what();
        switch (Pdfium::GetErrorCode(e)) {
            case Pdfium::ErrorCode::FileChanged:
                return WriteOutcome::FileChangedOnDisk;
            case Pdfium::ErrorCode::SourceRewritten:
                return WriteOutcome::SourceRewritten;
            case Pdfium::ErrorCode::SignaturesWouldBreak:
                return WriteOutcome::SignaturesWouldBreak;
            case Pdfium::ErrorCode::DiskFull:
                return WriteOutcome::DiskFull;
            default:
                return WriteOutcome::Failed;
        }
    } catch (const std::exception& e) {
        LOG(ERROR) << operation << " failed: " << e.what();
        return WriteOutcome::Failed;
    }
}

void logWriteFailure(const QString& file, const QString& error) {
    LOG(ERROR) << "Failed to save page as \"" << file.toStdString()
               << "\": " << error.toStdString();
}

}  // namespace

// Only references are kept: the context, the object writing and the form input must outlive the
// writer.
DocumentWriter::DocumentWriter(DocumentContext& context, ObjectWriting& objects, FormInput& forms)
    : m_context(context), m_objects(objects), m_forms(forms) {}

// Each answer is copied into its timer and does not capture the writer, so it can still run from
// the event loop after the members are gone. Saves already answered have left m_answers and are
// not told twice.
DocumentWriter::~DocumentWriter() {
    // Those waiting for a save of a closed document go on without it.
    for (auto& waiting : m_answers)
        if (waiting.second) QTimer::singleShot(0, [answer = waiting.second] { answer(false); });
}

// Emits the error that explains a refusal with a reason of its own; false for a plain failure.
bool DocumentWriter::explainRefusal(WriteOutcome outcome) {
    // Written also gives false, so callers test for success first. Without a default case, a
    // compiler that checks enum switches can point out an outcome not handled here.
    switch (outcome) {
        case WriteOutcome::FileChangedOnDisk:
            emit fileChangedOnDiskError();
            return true;
        case WriteOutcome::SourceRewritten:
            emit sourceRewrittenError();
            return true;
        case WriteOutcome::SignaturesWouldBreak:
            emit signaturesWouldBreak();
            return true;
        case WriteOutcome::DiskFull:
            emit diskFullError();
            return true;
        case WriteOutcome::Written:
        case WriteOutcome::Failed:
            break;
    }
    return false;
}

// This does not go through m_saves: IsSaving does not count it, and its answer is not among those
// the destructor gives.
void DocumentWriter::AllowBreakingSignatures(SaveAnswer answer) {
    m_context.RunDocumentTaskThen(
        [](std::shared_ptr<Pdfium::IDocument>& document) {
            // A quiet return here would look the same as a permission that was taken.
            if (!document) throw std::runtime_error("the document is closed");
            document->AllowBreakingSignatures();
        },
        "Letting the document break its signatures", std::move(answer));
}

// The answer waits in m_answers under its own number instead of inside the queued step, where the
// destructor could not reach it.
void DocumentWriter::queueSave(const char* operation, Target target, Write write,
                               SaveAnswer answer) {
    const bool wasSaving = IsSaving();
    const std::uint64_t id = m_savesAsked++;
    m_answers.emplace(id, std::move(answer));
    m_saves.Add(
        [this, operation, target, write = std::move(write), id](const SerialSteps::Done& done) {
            const auto finished = [this, id, done](bool saved) {
                // The entry is removed before anything else runs, so this answer can be given only
                // once. The callback comes last, when the queue has moved on and savingChanged is
                // out, so it may ask for another save.
                SaveAnswer answer = std::move(m_answers[id]);
                m_answers.erase(id);
                done();
                // done() comes first because it lets the next save start: with two saves queued,
                // the first one to finish emits nothing here and the second emits false.
                if (!m_saves.IsBusy()) emit savingChanged(false);
                if (answer) answer(saved);
            };
            // Taken before the page objects are written, so that a change marked at any time from
            // here on shows as a difference in finishSave.
            const std::uint64_t changesBefore = m_context.ChangesMarked();
            // An object that could not be written would be missing from the file: no save then.
            m_objects.ApplyChangesThen([this, operation, target, write, finished,
                                        changesBefore](bool allWritten) {
                if (!allWritten) {
                    emit fileSaveError();
                    return finished(false);
                }
                // The form change counter is captured as a handle, not as a number, because it is
                // read only when the write has ended. Off the GUI thread the writer's members are
                // left alone: `this` is only passed on to the posted function.
                write().Then([relay = m_context.relay.Share(), operation, target,
                              formChanges = m_forms.FormChangeCount(), this, finished,
                              changesBefore](BridgeFuture<bool> written) {
                    // The worker is here right after the write: form changes counted by now are in
                    // the file, later ones are not.
                    const std::uint64_t heldFormChanges = formChanges->load();
                    const WriteOutcome outcome = outcomeOf(std::move(written), operation);
                    relay->Post([this, outcome, target, heldFormChanges, changesBefore, finished] {
                        finishSave(outcome, target, heldFormChanges, changesBefore);
                        finished(outcome == WriteOutcome::Written);
                    });
                });
            });
        });
    if (!wasSaving && IsSaving()) emit savingChanged(true);
}

void DocumentWriter::finishSave(WriteOutcome outcome, Target target, std::uint64_t formChanges,
                                std::uint64_t changesBefore) {
    if (outcome != WriteOutcome::Written) {
        if (!explainRefusal(outcome)) emit fileSaveError();
        return;
    }
    // A copy leaves both the form changes and the changed flag as they were, though its failures
    // are reported like those of any other save.
    if (target == Target::Copy) return;
    m_forms.ChangesWritten(formChanges);
    // An edit made while the save ran, or a page operation still under way, may be missing from
    // the file.
    m_context.SetHasChanges(m_context.ChangesMarked() != changesBefore ||
                            m_context.IsChangingPages());
}

void DocumentWriter::SaveDocument(SaveAnswer answer) {
    queueSave(
        "SaveDocument", Target::OwnFile,
        [this] { return m_context.provider->SaveDocument(m_context.documentId); },
        std::move(answer));
}

// The new file counts as the document's own, so success updates the changed flag just as
// SaveDocument does. The path is converted now and held by value, since the write may start much
// later.
void DocumentWriter::SaveDocumentAs(const QString& path, SaveAnswer answer) {
    queueSave(
        "SaveDocumentAs", Target::OwnFile,
        [this, file = ioPath(path.toStdString())] {
            return m_context.provider->SaveDocumentAs(m_context.documentId, file);
        },
        std::move(answer));
}

// The copy serves merging and conversion: the document must stay bound to the user's file and
// keep its changes unsaved, or the user's edits would end up only in the temporary copy.
void DocumentWriter::CreateTempDocument(const QString& path, SaveAnswer answer) {
    queueSave(
        "CreateTempDocument", Target::Copy,
        [this, file = ioPath(path.toStdString())] {
            // The pages are counted when the write starts, not when it was asked for. Three pages
            // give the list 0, 1, 2.
            IPDFProvider::PageList all(static_cast<std::size_t>(m_context.PagesCount()));
            for (std::size_t i = 0; i < all.size(); ++i) all[i] = static_cast<std::uint32_t>(i);
            return m_context.provider->ExportPagesTo(m_context.documentId, all, file);
        },
        std::move(answer));
}

void DocumentWriter::SavePagesToDocumentRequested(const QVariantList& pages, const QUrl& url) {
    LOG(INFO) << "save pages to document requested";
    // A lifted object's source is hidden until its copy is written back.
    m_objects.ApplyChanges();
    IPDFProvider::PageList indexes;
    indexes.reserve(static_cast<std::size_t>(pages.size()));
    for (const QVariant& page : pages) indexes.push_back(page.toUInt());
    m_context.provider
        ->ExportPagesTo(m_context.documentId, indexes, ioPath(url.toLocalFile().toStdString()))
        .Then([this, relay = m_context.relay.Share()](BridgeFuture<bool> written) {
            const WriteOutcome outcome =
                outcomeOf(std::move(written), "SavePagesToDocumentRequested");
            relay->Post([this, outcome] {
                // Success is silent here. A refusal with its own signal must not raise
                // unknownError as well, so that is emitted only when explainRefusal returns false.
                if (outcome != WriteOutcome::Written && !explainRefusal(outcome))
                    emit unknownError();
            });
        });
}

// The pages of one image export still to write, in order.
struct DocumentWriter::ImageExport {
    QUrl url;
    QVariantList pages;
    // Index into pages, not a page number.
    int next = 0;
    int replaceable = 0;  // the first pages, whose files the user agreed to replace
};

void DocumentWriter::SavePagesToImagesRequested(const QVariantList& pages, const QUrl& url,
                                                bool override) {
    LOG(INFO) << "save page to image requested";
    m_objects.ApplyChanges();
    // Say pages 0 to 4 are exported and the file for page 2 exists: the remainder holds page 2 and
    // the rest 3, 4. A call for page 2 alone with override then exports 2, 3, 4.
    m_context.operations.Add([this, pages, url, override](const SerialSteps::Done& done) {
        auto exporting = std::make_shared<ImageExport>();
        exporting->url = url;
        exporting->pages = pages;
        // Counted before the remainder is appended: in that example it is 1, so only page 2 is
        // replaced unasked, while 3 and 4 are still checked.
        exporting->replaceable = override ? pages.size() : 0;
        const auto& remainder = m_imageExportRemainder;
        if (override && remainder && remainder->url == url && pages.size() == 1 &&
            pages.front().toInt() == remainder->page)
            exporting->pages += remainder->rest;
        // Cleared only after its last use above, as `remainder` refers to this member. An export
        // that does not match drops it too.
        m_imageExportRemainder.reset();
        exportNextImage(exporting, done);
    });
}

// Handles one page and calls itself again from the callback once that page is written; the shared
// state lives on in the callbacks between. Each path that ends the export must call done, or the
// page operations queued behind it would wait forever.
void DocumentWriter::exportNextImage(const std::shared_ptr<ImageExport>& exporting,
                                     const SerialSteps::Done& done) {
    const int k = exporting->next++;
    if (k >= exporting->pages.size()) return done();
    bool ok = false;
    const int page = exporting->pages[k].toInt(&ok);
    const QString file = PageImageFilePath(exporting->url, page);
    // One failed page ends the whole export: pages already written stay, and the later ones are
    // neither tried nor remembered.
    const auto failed = [this, done] {
        emit unknownError();
        done();
    };
    if (!ok || !m_context.IsPageIndexValid(page)) {
        LOG(ERROR) << "save page to image: no page "
                   << exporting->pages[k].toString().toStdString();
        return failed();
    }
    // Checked before rendering, so no picture is drawn for a file that may not be replaced.
    if (k >= exporting->replaceable && QFileInfo::exists(file)) {
        // Stored before the signal, so a slot that asks again at once finds it. mid(k + 1) leaves
        // out the page that stopped: at k = 2 of five pages, entries 3 and 4 remain.
        m_imageExportRemainder =
            ImageExportRemainder{exporting->url, page, exporting->pages.mid(k + 1)};
        emit fileExistsError(file, exporting->url, page);
        // The operation ends here instead of waiting for the user, so other page operations can go
        // on meanwhile.
        return done();
    }
    m_context.AskPageInfo(
        page, [this, exporting, page, file, done, failed](const IPDFProvider::PageInfo& info) {
            const QSize pixels = PageImagePixelSize(info.size);
            ThenOnGui<QImage>(
                m_context.provider->GeneratePageImage(m_context.documentId,
                                                      static_cast<std::uint32_t>(page),
                                                      pixels.width(), pixels.height()),
                m_context.relay,
                [this, exporting, file, done, failed](const QImage& image) {
                    if (!writeImageFile(image, file)) return failed();
                    exportNextImage(exporting, done);
                },
                [file, failed] {
                    logWriteFailure(file, "the page could not be rendered");
                    failed();
                });
        });
}

// The image format follows the file's suffix. The file is replaced only once completely
// written, so a failure leaves no half-written image.
bool DocumentWriter::writeImageFile(const QImage& image, const QString& file) {
    if (image.isNull()) {
        logWriteFailure(file, "the page could not be rendered");
        return false;
    }
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly)) {
        logWriteFailure(file, out.errorString());
        return false;
    }
    // The writer gets a device rather than a file name, so the format is passed explicitly: a file
    // ending in .png gives "png".
    QImageWriter writer(&out, QFileInfo(file).suffix().toLatin1());
    if (!writer.write(image)) {
        logWriteFailure(file, writer.errorString());
        out.cancelWriting();
        return false;
    }
    if (!CommitWhole(out)) {
        logWriteFailure(file, out.errorString());
        return false;
    }
    return true;
}

}  // namespace Kestrix::PDF
