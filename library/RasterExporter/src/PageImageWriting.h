#pragma once

#include <QImage>
#include <QString>
#include <cstdint>

#include "documenthub/IPDFProvider.h"

namespace Kestrix {
namespace PDF {
namespace Converter {

// `wanted`, or its next free numbered name when a file or folder is there already.
QString FreePath(const QString& wanted);

// The names of a document's page images: "<document>_page_<n>.<format>" in a folder.
class PageImageFiles {
public:
    PageImageFiles(const ioPath& folder, const ioPath& document, const QString& format);
    // The free path for the 0-based page, checked when asked.
    QString FreePathOf(int page) const;

private:
    ioPath m_folder;
    std::string m_documentName;
    std::string m_format;
};

// Asks the bridge for the page's image at 150 dpi.
BridgeFuture<QImage> RenderPage(IPDFProvider& provider, std::int64_t document, int page);

// Writes the image to `path` through a temporary file in the same folder, so that no
// half-written image is left when writing fails. The suffix selects the image format. False
// with `error` set on failure.
bool WriteImage(const QImage& image, const QString& path, QString* error);

}  // namespace Converter
}  // namespace PDF
}  // namespace Kestrix
