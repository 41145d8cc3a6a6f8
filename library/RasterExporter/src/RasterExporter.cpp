#include "rasterexporter/RasterExporter.h"

#include <glog/logging.h>

#include <QFile>
#include <QFileInfo>

#include "PageImageWriting.h"
#include "diskaccess/PathText.h"
#include "documenthub/WriteResult.h"

namespace Kestrix {
namespace PDF {
namespace Converter {
namespace {

void RemoveAll(const QStringList& files) {
    for (const QString& file : files) QFile::remove(file);
}

}  // namespace

RasterExporter::RasterExporter(std::shared_ptr<IPDFProvider> const& provider)
    : m_provider(provider) {}

RasterExporter::~RasterExporter() = default;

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
    if (m_running.count(task.source)) {
        LOG(ERROR) << __PRETTY_FUNCTION__ << ": Already converting " << task.source.toStdString();
        return false;
    }
    // Camera files and many scans carry upper-case suffixes such as "Report.PDF".
    const bool toImages = QFileInfo(task.source).suffix().compare("pdf", Qt::CaseInsensitive) == 0;
    m_running[task.source] = m_jobs.Start([this, task, toImages](const Jobs::StopFlag& stop) {
        if (toImages)
            ExportPages(task, stop);
        else
            ExportPicture(task, stop);
    });
    return true;
}

void RasterExporter::ExportPages(Task const& task, Jobs::StopFlag const& stop) {
    LOG(INFO) << "Save document to images";
    const std::int64_t id =
        m_provider->OpenDocument(PathFromText(task.source), {}).get().documentId;
    const int count = id < 0 ? -1 : m_provider->GetPageCount(id);
    if (count < 0) {
        LOG(ERROR) << __PRETTY_FUNCTION__
                   << ": Failed to convert document: " << task.source.toStdString();
        if (id >= 0) m_provider->CloseDoument(id);
        Complete(task.source, stop, [this, task] { emit Failed(task.source, ReadError); });
        return;
    }

    const PageImageFiles files(PathFromText(task.destination).parent(),
                               m_provider->GetDocumentPath(id), task.format);
    QStringList written;
    // The engine renders the next page while this thread encodes the current one.
    BridgeFuture<QImage> next = count > 0 ? RenderPage(*m_provider, id, 0) : BridgeFuture<QImage>();
    for (int page = 0; page < count && !*stop; ++page) {
        const QImage image = next.get();
        if (page + 1 < count) next = RenderPage(*m_provider, id, page + 1);
        const QString path = files.FreePathOf(page);
        QString error;
        if (!WriteImage(image, path, &error)) {
            LOG(ERROR) << __PRETTY_FUNCTION__ << ": Failed to save page as \"" << path.toStdString()
                       << "\": " << error.toStdString();
            m_provider->CloseDoument(id);
            // The task failed as a whole; its earlier pages would only be debris.
            RemoveAll(written);
            Complete(task.source, stop, [this, task] { emit Failed(task.source, WriteError); });
            return;
        }
        written << path;
        const double percent = 100.0 * (page + 1) / count;
        Report(task.source, stop,
               [this, task, percent] { emit ConvertationProgress(task.source, percent); });
    }
    m_provider->CloseDoument(id);
    if (*stop) {
        RemoveAll(written);
        return;
    }
    Complete(
        task.source, stop, [this, task, written] { emit Finished(task.source, written); },
        [written] { RemoveAll(written); });
}

void RasterExporter::ExportPicture(Task const& task, Jobs::StopFlag const& stop) {
    const std::int64_t id =
        m_provider->OpenDocument(PathFromText(task.source), {}).get().documentId;
    if (id < 0) {
        LOG(ERROR) << __PRETTY_FUNCTION__ << ": Unable to open " << task.source.toStdString();
        Complete(task.source, stop, [this, task] { emit Failed(task.source, ReadError); });
        return;
    }
    // Never over an existing file: a taken destination gets the next free number.
    const QString destination = FreePath(task.destination);
    const bool saved =
        Written(m_provider->SaveDocumentAs(id, PathFromText(destination)), "Saving the PDF");
    m_provider->CloseDoument(id);
    if (!saved) {
        LOG(ERROR) << __PRETTY_FUNCTION__ << ": Unable to save document ";
        Complete(task.source, stop, [this, task] { emit Failed(task.source, WriteError); });
        return;
    }
    Complete(
        task.source, stop, [this, task, destination] { emit Finished(task.source, destination); },
        [destination] { QFile::remove(destination); });
}

void RasterExporter::Report(QString const& source, Jobs::StopFlag const& stop,
                            std::function<void()> report) {
    m_jobs.Post([this, source, stop, report = std::move(report)] {
        const auto running = m_running.find(source);
        if (running != m_running.end() && running->second == stop) report();
    });
}

void RasterExporter::Complete(QString const& source, Jobs::StopFlag const& stop,
                              std::function<void()> report, std::function<void()> discard) {
    m_jobs.Post([this, source, stop, report = std::move(report), discard = std::move(discard)] {
        const auto running = m_running.find(source);
        if (running == m_running.end() || running->second != stop) {
            if (discard) discard();
            return;
        }
        m_running.erase(running);
        report();
    });
}

bool RasterExporter::CancelConvertation() {
    m_jobs.StopAll();
    m_running.clear();
    return true;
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
