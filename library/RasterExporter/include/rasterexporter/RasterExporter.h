#pragma once

#include <QStringList>
#include <map>
#include <memory>

#include "documenthub/IPDFProvider.h"
#include "jobthreads/JobThreads.h"
#include "kestrix/AbstractConverter.h"

namespace Kestrix {
namespace PDF {
namespace Converter {

// The local converter: a PDF becomes one image per page at 150 dpi, named
// "<document>_page_<n>.<format>" beside the destination; a picture becomes a one-page PDF.
// Each task runs on a job thread of its own and reports back on the converter's thread:
// ConvertationProgress after every page, then one Finished or Failed. A cancelled task stops
// before its next page, sends nothing more and removes the files it wrote.
// Existing files are never replaced; a taken name gets the next free number.
class RasterExporter : public AbstractConverter {
    Q_OBJECT

public:
    explicit RasterExporter(std::shared_ptr<IPDFProvider> const& provider);
    ~RasterExporter() override;

    // True when the task was accepted; its outcome follows as a signal.
    bool ConvertFile(Task const& task) override;
    bool CancelConvertation() override;
    std::map<QString, QStringList> GetSupportedFormats() const override;
    bool DoesServiceAvailable() override;

private:
    // Job bodies, run on a job thread.
    void ExportPages(Task const& task, Jobs::StopFlag const& stop);
    void ExportPicture(Task const& task, Jobs::StopFlag const& stop);

    // From a job: runs `report` on the converter's thread while the task is still the one that
    // `stop` belongs to. Complete also ends the task's record, and runs `discard` instead when
    // the task was cancelled meanwhile.
    void Report(QString const& source, Jobs::StopFlag const& stop, std::function<void()> report);
    void Complete(QString const& source, Jobs::StopFlag const& stop, std::function<void()> report,
                  std::function<void()> discard = {});

    std::shared_ptr<IPDFProvider> m_provider;
    std::map<QString, Jobs::StopFlag> m_running;  // by source
    Jobs::JobThreads m_jobs{this};
};

}  // namespace Converter
}  // namespace PDF
}  // namespace Kestrix
