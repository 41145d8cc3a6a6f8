#include <glog/logging.h>

#include <QFileInfo>
#include <QImageWriter>
#include <QSaveFile>

#include "model/PageImageFiles.h"
#include "model/PageTechData.h"
#include "model/PagesModel.h"
#include "model/ThenOnGui.h"

namespace Kestrix::PDF {

namespace {

void logWriteFailure(const QString& file, const QString& error) {
    LOG(ERROR) << "Failed to save page as \"" << file.toStdString()
               << "\": " << error.toStdString();
}

}  // namespace

void PagesModel::SetShown(bool shown) {
    m_shown = shown;
    m_pageData->SetShown(m_shown && !m_imagesHeld);
}

void PagesModel::HoldImagesUntilZoomChosen() {
    m_imagesHeld = true;
    m_pageData->SetShown(false);
}

void PagesModel::zoomChosen() {
    if (!m_imagesHeld) return;
    m_imagesHeld = false;
    m_pageData->SetShown(m_shown);
}

// The pages of one image export still to write, in order.
struct PagesModel::ImageExport {
    QUrl url;
    QVariantList pages;
    int next = 0;
    int replaceable = 0;  // the first pages, whose files the user agreed to replace
};

// After the user agreed to replace the file that stopped an export, the same call for that one
// page goes on with the pages that were still to come; those still ask before replacing. The
// export is a page operation of its own: the pages it names are those the operations asked
// before it leave.
void PagesModel::SavePagesToImagesRequested(const QVariantList& pages, const QUrl& url,
                                            bool override) {
    LOG(INFO) << "save page to image requested";
    applyChangesToPdf();
    m_operations.Add([this, pages, url, override](const SerialSteps::Done& done) {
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

void PagesModel::exportNextImage(const std::shared_ptr<ImageExport>& exporting,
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
    if (!ok || !isPageIndexValid(page)) {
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
    askPageInfo(
        page, [this, exporting, page, file, done, failed](const IPDFProvider::PageInfo& info) {
            const QSize pixels = PageImagePixelSize(info.size);
            ThenOnGui<QImage>(
                m_provider->GeneratePageImage(m_documentId, static_cast<std::uint32_t>(page),
                                              pixels.width(), pixels.height()),
                m_relay,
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
bool PagesModel::writeImageFile(const QImage& image, const QString& file) {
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
