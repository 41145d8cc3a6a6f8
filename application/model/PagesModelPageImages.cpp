#include <glog/logging.h>

#include <QFileInfo>
#include <QImageWriter>
#include <QSaveFile>

#include "model/PageImageFiles.h"
#include "model/PageTechData.h"
#include "model/PagesModel.h"

namespace Kestrix::PDF {

namespace {

void logWriteFailure(const QString& file, const QString& error) {
    LOG(ERROR) << "Failed to save page as \"" << file.toStdString()
               << "\": " << error.toStdString();
}

}  // namespace

void PagesModel::SetShown(bool shown) {
    m_pageData->SetShown(shown);
}

// After the user agreed to replace the file that stopped an export, the same call for that one
// page goes on with the pages that were still to come; those still ask before replacing.
void PagesModel::SavePagesToImagesRequested(const QVariantList& pages, const QUrl& url,
                                            bool override) {
    LOG(INFO) << "save page to image requested";
    applyChangesToPdf();
    QVariantList queue = pages;
    const int replaceable = override ? pages.size() : 0;
    const auto& remainder = m_imageExportRemainder;
    if (override && remainder && remainder->url == url && pages.size() == 1 &&
        pages.front().toInt() == remainder->page)
        queue += remainder->rest;
    m_imageExportRemainder.reset();

    for (int k = 0; k < queue.size(); ++k) {
        bool ok = false;
        const int page = queue[k].toInt(&ok);
        if (!ok || !isPageIndexValid(page)) {
            LOG(ERROR) << "save page to image: no page " << queue[k].toString().toStdString();
            emit unknownError();
            return;
        }
        const QString file = PageImageFilePath(url, page);
        if (k >= replaceable && QFileInfo::exists(file)) {
            m_imageExportRemainder = ImageExportRemainder{url, page, queue.mid(k + 1)};
            emit fileExistsError(file, url, page);
            return;
        }
        if (!writePageImage(page, file)) {
            emit unknownError();
            return;
        }
    }
}

// The image format follows the file's suffix. The file is replaced only once completely
// written, so a failure leaves no half-written image.
bool PagesModel::writePageImage(int page, const QString& file) {
    const QSize pixels = PageImagePixelSize(knownPageInfo(page).size);
    const QImage image = m_provider
                             ->GeneratePageImage(m_documentId, static_cast<std::uint32_t>(page),
                                                 pixels.width(), pixels.height())
                             .get();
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
    if (!out.commit()) {
        logWriteFailure(file, out.errorString());
        return false;
    }
    return true;
}

}  // namespace Kestrix::PDF
