#pragma once

#include <QObject>
#include <QString>
#include <memory>
#include <string>

#include "kestrix/AbstractConverter.h"
#include "tracking/IApplicationTracker.h"

namespace Kestrix::PDF::Convertation {

// Collects what the user chose in the conversion window and what happened to the conversion
// job, and sends "CONVERT_OPENED", "CONVERTED" and "CONVERT_EXIT". Without a tracker nothing is
// sent and nothing is reset. GUI thread only.
class ConvertationStatisticsController : public QObject {
    Q_OBJECT
public:
    explicit ConvertationStatisticsController(const Tracking::ApplicationTrackerPtr& tracker,
                                              QObject* parent = nullptr);
    ~ConvertationStatisticsController() override;

    Q_INVOKABLE void setAddingMethod(QString method);
    Q_INVOKABLE void setFromFormat(QString ext);
    Q_INVOKABLE void setToFormat(QString ext);
    Q_INVOKABLE void setMergeFilesChecked(bool merged);
    Q_INVOKABLE void trackOpenConvertWindow(QString source);
    Q_INVOKABLE void trackCloseConvertWindow();

    // Network, proxy and secure-connection failures count as "NO_INT", all others as
    // "OTHER_ERROR"; the last failure of a job decides.
    void SetErrors(Converter::AbstractConverter::ErrorType type);
    void SetFilesCount(long long count);
    void SetUnconvertedFilesCount(long long count);
    // In units of 1000 bytes.
    void SetFilesSize(long long size);
    long long GetFilesCount() const;
    long long GetUnconvertedFilesCount() const;
    void TrackConvertation(bool success, bool canceled, const std::string& processingTime);

private:
    class Impl;
    std::unique_ptr<Impl> m_impl;
};

}  // namespace Kestrix::PDF::Convertation
