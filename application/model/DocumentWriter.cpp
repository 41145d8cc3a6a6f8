#include "model/DocumentWriter.h"

#include <glog/logging.h>

#include <QFileInfo>
#include <QImageWriter>
#include <QSaveFile>

#include "diskaccess/WholeSaveFile.h"
#include "docengine/EngineError.h"
#include "documenthub/SignatureConsent.h"
#include "kestrix/Exception.h"
#include "model/DocumentContext.h"
#include "model/FormInput.h"
#include "model/ObjectWriting.h"
#include "model/PageImageFiles.h"
#include "model/ThenOnGui.h"

namespace Kestrix::PDF {

enum class WriteOutcome {
    Written,
    Failed,
    FileChangedOnDisk,
    SourceRewritten,
    SignaturesWouldBreak,
    DiskFull
};

namespace {

// A write that throws counts as failed, like one the bridge refused.
WriteOutcome waitForWrite(BridgeFuture<bool> result, const char* operation) {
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

DocumentWriter::DocumentWriter(DocumentContext& context, ObjectWriting& objects, FormInput& forms)
    : m_context(context), m_objects(objects), m_forms(forms) {}

DocumentWriter::~DocumentWriter() = default;

// Emits the error that explains a refusal with a reason of its own; false for a plain failure.
bool DocumentWriter::explainRefusal(WriteOutcome outcome) {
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

bool DocumentWriter::finishSave(BridgeFuture<bool> result, const char* operation) {
    const WriteOutcome outcome = waitForWrite(std::move(result), operation);
    if (outcome == WriteOutcome::Written) {
        // The write ran after every form event sent before it, and this thread sent none
        // while it waited: the file holds every change counted so far.
        m_forms.ChangesWritten();
        // A page operation still under way may be missing from the file.
        m_context.SetHasChanges(m_context.IsChangingPages());
        return true;
    }
    if (!explainRefusal(outcome)) emit fileSaveError();
    return false;
}

bool DocumentWriter::AllowBreakingSignatures() {
    return Kestrix::PDF::AllowBreakingSignatures(*m_context.provider, m_context.documentId);
}

// An object that could not be written would be missing from the file, so the save stops.
bool DocumentWriter::applyChangesBeforeWrite() {
    if (m_objects.ApplyChangesAndWait()) return true;
    emit fileSaveError();
    return false;
}

bool DocumentWriter::SaveDocument() {
    if (!applyChangesBeforeWrite()) return false;
    return finishSave(m_context.provider->SaveDocument(m_context.documentId), "SaveDocument");
}

bool DocumentWriter::SaveDocumentAs(const QString& path) {
    if (!applyChangesBeforeWrite()) return false;
    return finishSave(
        m_context.provider->SaveDocumentAs(m_context.documentId, ioPath(path.toStdString())),
        "SaveDocumentAs");
}

// The copy serves merging and conversion: the document must stay bound to the user's file and
// keep its changes unsaved, or the user's edits would end up only in the temporary copy.
bool DocumentWriter::CreateTempDocument(const QString& path) {
    if (!applyChangesBeforeWrite()) return false;
    IPDFProvider::PageList all(static_cast<std::size_t>(m_context.PagesCount()));
    for (std::size_t i = 0; i < all.size(); ++i) all[i] = static_cast<std::uint32_t>(i);
    const WriteOutcome outcome = waitForWrite(
        m_context.provider->ExportPagesTo(m_context.documentId, all, ioPath(path.toStdString())),
        "CreateTempDocument");
    if (outcome == WriteOutcome::Written) return true;
    if (!explainRefusal(outcome)) emit fileSaveError();
    return false;
}

void DocumentWriter::SavePagesToDocumentRequested(const QVariantList& pages, const QUrl& url) {
    LOG(INFO) << "save pages to document requested";
    // A lifted object's source is hidden until its copy is written back.
    m_objects.ApplyChanges();
    IPDFProvider::PageList indexes;
    indexes.reserve(static_cast<std::size_t>(pages.size()));
    for (const QVariant& page : pages) indexes.push_back(page.toUInt());
    const WriteOutcome outcome =
        waitForWrite(m_context.provider->ExportPagesTo(m_context.documentId, indexes,
                                                       ioPath(url.toLocalFile().toStdString())),
                     "SavePagesToDocumentRequested");
    if (outcome != WriteOutcome::Written && !explainRefusal(outcome)) emit unknownError();
}

// The pages of one image export still to write, in order.
struct DocumentWriter::ImageExport {
    QUrl url;
    QVariantList pages;
    int next = 0;
    int replaceable = 0;  // the first pages, whose files the user agreed to replace
};

void DocumentWriter::SavePagesToImagesRequested(const QVariantList& pages, const QUrl& url,
                                                bool override) {
    LOG(INFO) << "save page to image requested";
    m_objects.ApplyChanges();
    m_context.operations.Add([this, pages, url, override](const SerialSteps::Done& done) {
        auto exporting = std::make_shared<ImageExport>();
        exporting->url = url;
        exporting->pages = pages;
        exporting->replaceable = override ? pages.size() : 0;
        const auto& remainder = m_imageExportRemainder;
        if (override && remainder && remainder->url == url && pages.size() == 1 &&
            pages.front().toInt() == remainder->page)
            exporting->pages += remainder->rest;
        m_imageExportRemainder.reset();
        exportNextImage(exporting, done);
    });
}

void DocumentWriter::exportNextImage(const std::shared_ptr<ImageExport>& exporting,
                                     const SerialSteps::Done& done) {
    const int k = exporting->next++;
    if (k >= exporting->pages.size()) return done();
    bool ok = false;
    const int page = exporting->pages[k].toInt(&ok);
    const QString file = PageImageFilePath(exporting->url, page);
    const auto failed = [this, done] {
        emit unknownError();
        done();
    };
    if (!ok || !m_context.IsPageIndexValid(page)) {
        LOG(ERROR) << "save page to image: no page "
                   << exporting->pages[k].toString().toStdString();
        return failed();
    }
    if (k >= exporting->replaceable && QFileInfo::exists(file)) {
        m_imageExportRemainder =
            ImageExportRemainder{exporting->url, page, exporting->pages.mid(k + 1)};
        emit fileExistsError(file, exporting->url, page);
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
