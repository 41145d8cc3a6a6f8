/*
 * Turns a path into an open document with an id: a picture is inserted as a page of a new
 * document, an empty path gives a blank one, and anything else is opened as a PDF with the task's
 * password. Only a document that opened is entered in m_documents; the failures caught here come
 * back as id -1, with a flag for a missing or wrong password. Each entry pairs its document with a
 * relay, so the form change callback can be set or replaced later.
 */
#include <glog/logging.h>

#include <QImageReader>
#include <algorithm>
#include <cctype>
#include <stdexcept>

#include "HubImpl.h"
#include "RenderTask.h"
#include "bitmaputils/BitmapUtils.h"
#include "docengine/EngineError.h"
#include "docengine/PdfDocument.h"
#include "kestrix/Exception.h"

namespace Kestrix::PDF {

namespace {
constexpr const char* kOpenSignature =
    "Kestrix::PDF::IPDFProvider::OpenDocInfo "
    "Kestrix::PDF::DocumentHub::Impl::OpenDocument(const "
    "Kestrix::PDF::DocumentHub::Impl::OpenDocumentTask &)";

bool IsPictureExtension(std::string extension) {
    // The cast to unsigned char matters: std::tolower is undefined for negative values, which a
    // non-ASCII byte has where char is signed.
    for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    static const char* const kPictures[] = {".png", ".jpg", ".jpeg", ".bmp"};
    return std::find(std::begin(kPictures), std::end(kPictures), extension) != std::end(kPictures);
}

std::runtime_error InvalidImage(const ioPath& path) {
    return std::runtime_error("Invalid image format for file: " + path.string());
}

// Reads a picture, refusing before decoding one whose declared size exceeds the pixel cap.
QImage ReadPicture(const ioPath& path) {
    QImageReader reader(QString::fromStdString(path.string()));
    // The extension only chose the picture route; decoding goes by the bytes, so a JPEG named .png
    // is still read.
    reader.setDecideFormatFromContent(true);
    const QSize size = reader.size();
    // The product is taken in 64 bits: 50000 by 50000 is 2,500,000,000, which overflows a 32-bit
    // int and could slip under the cap.
    if (!size.isValid() || qint64(size.width()) * size.height() > RenderTask::kMaxPixels)
        throw InvalidImage(path);
    // A failed read gives a null image, not an exception; CreateDocumentFromImage has to check for
    // it.
    return reader.read();
}
// MuPDF repairs a truncated or damaged file into a document without pages; there is nothing
// in it to show, convert or merge, so it is refused like any other file it cannot read.
std::shared_ptr<Pdfium::IDocument> OpenPdfWithPages(const ioPath& path,
                                                    const std::string& password) {
    auto document = std::make_shared<Pdfium::PdfDocument>(path, password);
    if (document->GetPageCount() <= 0)
        throw Kestrix::Exception("The document has no pages")
            << Pdfium::PdfiumErrorInfo(Pdfium::ErrorCode::Format);
    return document;
}
}  // namespace

void FormChangeRelay::Set(IPDFProvider::FormChangeCallback callback) {
    std::lock_guard<std::mutex> guard(m_lock);
    m_callback = std::move(callback);
}

void FormChangeRelay::operator()() const {
    IPDFProvider::FormChangeCallback callback;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        callback = m_callback;
    }
    // Called outside the lock, so that the callback may itself call Set without deadlock. As this
    // is a copy, a callback replaced at this moment may still run once more.
    if (callback) callback();
}

BridgeFuture<IPDFProvider::OpenDocInfo> DocumentHub::Impl::SubmitOpen(OpenDocumentTask task) {
    return Submit<OpenDocInfo>(m_opens, std::move(task),
                               [this](const OpenDocumentTask& t) { return OpenDocument(t); });
}

IPDFProvider::OpenDocInfo DocumentHub::Impl::OpenDocument(const OpenDocumentTask& task) {
    const ioPath& path = task.path;
    std::shared_ptr<Pdfium::IDocument> document;
    try {
        if (IsPictureExtension(path.extension()))
            document = CreateDocumentFromImage(path);
        else if (path.empty())
            document = std::make_shared<Pdfium::PdfDocument>();
        else
            document = OpenPdfWithPages(path, task.password);
    } catch (const Kestrix::Exception& error) {
        const bool needsPassword = Pdfium::GetErrorCode(error) == Pdfium::ErrorCode::Password;
        VLOG(10) << "Cannot open " << path.string() << ": " << error.what();
        return {-1, needsPassword};
    } catch (const std::runtime_error& error) {
        VLOG(10) << kOpenSignature << ": Cannot create new document. Error: " << error.what();
        return {-1, false};
    } catch (const std::exception& error) {
        LOG(ERROR) << "Cannot open " << path.string() << ": " << error.what();
        return {-1, false};
    }
    return {AddDocument(std::move(document)), false};
}

std::shared_ptr<Pdfium::IDocument> DocumentHub::Impl::CreateDocumentFromImage(const ioPath& path) {
    auto document = std::make_shared<Pdfium::PdfDocument>();
    QImage image = Util::ConvertToConvinientFormat(ReadPicture(path));
    if (image.isNull()) throw InvalidImage(path);
    // Premultiplied colours are scaled by their alpha: half transparent red is stored as about
    // 128, 0, 0 and becomes 255, 0, 0 again here, before the bitmap is made.
    if (image.format() == QImage::Format_ARGB32_Premultiplied)
        image = image.convertToFormat(QImage::Format_ARGB32);
    std::shared_ptr<Pdfium::IBitmap> bitmap = Util::CreateBitmapFromQImage(image);
    document->InsertImagePage(0, image.width(), image.height(), bitmap);
    return document;
}

DocumentHub::Impl::DocumentId DocumentHub::Impl::AddDocument(
    std::shared_ptr<Pdfium::IDocument> document) {
    auto relay = std::make_shared<FormChangeRelay>();
    try {
        // The lambda holds its own share of the relay, which therefore lives as long as the
        // document keeps the callback. Until SetFormChangeCallback fills it, the relay calls
        // nothing.
        document->SetCallbackOnFormChange([relay] { (*relay)(); });
    } catch (const std::exception& error) {
        LOG(WARNING) << "Form changes of the new document will not be reported: " << error.what();
    }
    // The id is taken and the entry made under one lock, so documents added at the same time get
    // different ids.
    std::lock_guard<std::mutex> guard(m_lock);
    const DocumentId id = m_nextDocumentId++;
    m_documents.emplace(id, OpenDocumentEntry{std::move(document), std::move(relay)});
    return id;
}

void DocumentHub::Impl::SetFormChangeCallback(DocumentId id, const FormChangeCallback& callback) {
    std::shared_ptr<FormChangeRelay> relay;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        const auto it = m_documents.find(id);
        if (it == m_documents.end()) return;
        relay = it->second.formChange;
    }
    // Done after the hub's lock is released, so the relay's lock is not taken inside it. The
    // shared pointer keeps the relay alive even if the entry is removed in between.
    relay->Set(callback);
}

}  // namespace Kestrix::PDF
