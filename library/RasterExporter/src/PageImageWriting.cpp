#include "PageImageWriting.h"

#include <QFileInfo>
#include <QImageWriter>
#include <QSaveFile>

#include "PageImageSize.h"
#include "diskaccess/PathText.h"
#include "diskaccess/WholeSaveFile.h"
#include "nameindexing/NumberedPath.h"

namespace Kestrix {
namespace PDF {
namespace Converter {
namespace {

// The file name without its extension, cut at the extension's last occurrence.
std::string DocumentName(const ioPath& path) {
    const std::string name = path.filename();
    const std::string extension = path.extension();
    return extension.empty() ? name : name.substr(0, name.rfind(extension));
}

}  // namespace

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
    if (!CommitWhole(file)) {
        *error = file.errorString();
        return false;
    }
    return true;
}

QString FreePath(const QString& wanted) {
    return QFileInfo::exists(wanted) ? TextOfPath(Util::GetNumberedPath(PathFromText(wanted)))
                                     : wanted;
}

PageImageFiles::PageImageFiles(const ioPath& folder, const ioPath& document, const QString& format)
    : m_folder(folder), m_documentName(DocumentName(document)), m_format(format.toStdString()) {}

QString PageImageFiles::FreePathOf(int page) const {
    return FreePath(TextOfPath(
        m_folder / (m_documentName + "_page_" + std::to_string(page + 1) + "." + m_format)));
}

BridgeFuture<QImage> RenderPage(IPDFProvider& provider, std::int64_t document, int page) {
    const Size size = provider.GetPageInfo(document, page).get().size;
    const QSize pixels = PageImageSize(size.width, size.height);
    return provider.GeneratePageImage(document, page, pixels.width(), pixels.height());
}

}  // namespace Converter
}  // namespace PDF
}  // namespace Kestrix
