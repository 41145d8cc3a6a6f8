#include "rasterexporter/RasterExporter.h"

#include <glog/logging.h>

#include <QFile>
#include <QFileInfo>
#include <QImageWriter>
#include <QSaveFile>

#include "PageImageSize.h"
#include "diskaccess/PathText.h"
#include "nameindexing/NumberedPath.h"

namespace Kestrix {
namespace PDF {
namespace Converter {
namespace {

QString FreePath(const QString& wanted) {
    return QFileInfo::exists(wanted) ? TextOfPath(Util::GetNumberedPath(PathFromText(wanted)))
                                     : wanted;
}

// The file name without its extension, cut at the extension's last occurrence.
std::string DocumentName(const ioPath& path) {
    const std::string name = path.filename();
    const std::string extension = path.extension();
    return extension.empty() ? name : name.substr(0, name.rfind(extension));
}

// Written through a temporary file in the same folder, so no half-written image is left when
// writing fails. The suffix selects the image format.
bool WriteImage(const QImage& image, const QString& path, QString* error) {
    if (image.isNull()) {
        *error = "the page could not be rendered";
        return false;
    }
    QSaveFile file(path);
    QImageWriter writer(&file, QFileInfo(path).suffix().toLower().toLatin1());
    if (!file.open(QIODevice::WriteOnly)) {
        *error = file.errorString();
        return false;
    }
    if (!writer.write(image)) {
        *error = writer.errorString();
        return false;
    }
    if (!file.commit()) {
        *error = file.errorString();
        return false;
    }
    return true;
}

}  // namespace

RasterExporter::RasterExporter(std::shared_ptr<IPDFProvider> const& provider)
    : m_provider(provider) {}

bool RasterExporter::ConvertFile(Task const& task) {
    if (task.format.startsWith('.')) {
        LOG(ERROR) << __PRETTY_FUNCTION__
                   << ": Incorrect output format: " << task.format.toStdString();
        return false;
    }
    if (!QFileInfo::exists(task.source)) {
        LOG(ERROR) << __PRETTY_FUNCTION__
                   << ": Source file doesn't exist: " << task.source.toStdString();
        return false;
    }
    // Camera files and many scans carry upper-case suffixes such as "Report.PDF".
    if (QFileInfo(task.source).suffix().compare("pdf", Qt::CaseInsensitive) == 0)
        return ConvertToImage(task);
    return ConvertToPdf(task);
}

bool RasterExporter::ConvertToImage(Task const& task) {
    LOG(INFO) << "Save document to images";
    const std::int64_t id =
        m_provider->OpenDocument(PathFromText(task.source), {}).get().documentId;
    const int count = id < 0 ? -1 : m_provider->GetPageCount(id);
    if (count < 0) {
        LOG(ERROR) << __PRETTY_FUNCTION__
                   << ": Failed to convert document: " << task.source.toStdString();
        if (id >= 0) m_provider->CloseDoument(id);
        emit Failed(task.source, ReadError);
        return false;
    }

    const ioPath folder = PathFromText(task.destination).parent();
    const std::string name = DocumentName(m_provider->GetDocumentPath(id));
    QStringList written;
    for (int page = 0; page < count; ++page) {
        const QString path =
            FreePath(TextOfPath(folder / (name + "_page_" + std::to_string(page + 1) + "." +
                                          task.format.toStdString())));
        const Size size = m_provider->GetPageInfo(id, page).get().size;
        const QSize pixels = PageImageSize(size.width, size.height);
        const QImage image =
            m_provider->GeneratePageImage(id, page, pixels.width(), pixels.height()).get();

        QString error;
        if (!WriteImage(image, path, &error)) {
            LOG(ERROR) << __PRETTY_FUNCTION__ << ": Failed to save page as \"" << path.toStdString()
                       << "\": " << error.toStdString();
            m_provider->CloseDoument(id);
            // The task failed as a whole; its earlier pages would only be debris.
            for (const QString& done : written) QFile::remove(done);
            emit Failed(task.source, WriteError);
            return false;
        }
        written << path;
    }
    emit Finished(task.source, written);
    m_provider->CloseDoument(id);
    return true;
}

bool RasterExporter::ConvertToPdf(Task const& task) {
    const std::int64_t id =
        m_provider->OpenDocument(PathFromText(task.source), {}).get().documentId;
    if (id < 0) {
        LOG(ERROR) << __PRETTY_FUNCTION__ << ": Unable to open " << task.source.toStdString();
        emit Failed(task.source, ReadError);
        return false;
    }
    // Never over an existing file: a taken destination gets the next free number.
    const QString destination = FreePath(task.destination);
    const bool saved = m_provider->SaveDocumentAs(id, PathFromText(destination)).get();
    m_provider->CloseDoument(id);
    if (!saved) {
        LOG(ERROR) << __PRETTY_FUNCTION__ << ": Unable to save document ";
        emit Failed(task.source, WriteError);
        return false;
    }
    emit Finished(task.source, destination);
    return true;
}

bool RasterExporter::CancelConvertation() {
    return false;
}

std::map<QString, QStringList> RasterExporter::GetSupportedFormats() const {
    const QStringList toPdf{"pdf"};
    return {{"pdf", {"jpg", "jpeg", "png", "bmp"}},
            {"jpg", toPdf},
            {"jpeg", toPdf},
            {"png", toPdf},
            {"bmp", toPdf}};
}

bool RasterExporter::DoesServiceAvailable() {
    return true;
}

}  // namespace Converter
}  // namespace PDF
}  // namespace Kestrix
