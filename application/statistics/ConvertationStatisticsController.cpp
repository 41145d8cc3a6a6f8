/*
 * Gathers the facts of one conversion job through setters and sends them as a single event when
 * the job ends. The interface supplies the choices, the job's side the counts, size and error, in
 * any order, since each setter overwrites one field of the shared record. TrackConvertation and
 * trackCloseConvertWindow clear that record after sending, so values must be set again for the
 * next job.
 */
#include "ConvertationStatisticsController.h"

#include "statistics/YesNo.h"

namespace Kestrix::PDF::Convertation {

using Statistics::YesNo;

class ConvertationStatisticsController::Impl {
public:
    // Cleared by assigning a fresh one, so the initial values here are also what is reported for a
    // field nobody set: empty texts, zero counts and no merge.
    struct ConvertationStatisticsData {
        std::string addingMethod;
        std::string fromFormat;
        std::string toFormat;
        std::string errors;
        long long filesCount = 0;
        long long filesSize = 0;
        long long unconvertedFilesCount = 0;
        bool merge = false;
    };

    void Send(const std::string& event, const Tracking::IApplicationTracker::Parameters& params) {
        tracker->TrackEvent(event, params);
    }

    ConvertationStatisticsData data;
    Tracking::ApplicationTrackerPtr tracker;
};

ConvertationStatisticsController::ConvertationStatisticsController(
    const Tracking::ApplicationTrackerPtr& tracker, QObject* parent)
    : QObject(parent), m_impl(std::make_unique<Impl>()) {
    m_impl->tracker = tracker;
}

ConvertationStatisticsController::~ConvertationStatisticsController() = default;

void ConvertationStatisticsController::setAddingMethod(QString method) {
    m_impl->data.addingMethod = method.toStdString();
}

void ConvertationStatisticsController::setFromFormat(QString ext) {
    m_impl->data.fromFormat = ext.toStdString();
}

void ConvertationStatisticsController::setToFormat(QString ext) {
    m_impl->data.toFormat = ext.toStdString();
}

void ConvertationStatisticsController::setMergeFilesChecked(bool merged) {
    m_impl->data.merge = merged;
}

void ConvertationStatisticsController::trackOpenConvertWindow(QString source) {
    // Opening sends an event but leaves the record alone, so values set before it survive.
    if (!m_impl->tracker) return;
    m_impl->Send("CONVERT_OPENED", {{"SOURCE", source.toStdString()}});
}

void ConvertationStatisticsController::trackCloseConvertWindow() {
    if (!m_impl->tracker) return;
    m_impl->Send("CONVERT_EXIT", {});
    // Closing drops the choices as well; a job reported after this carries only what was set
    // since.
    m_impl->data = {};
}

void ConvertationStatisticsController::SetErrors(Converter::AbstractConverter::ErrorType type) {
    using Error = Converter::AbstractConverter::ErrorType;
    const bool connection =
        type == Error::NetworkError || type == Error::ProxyError || type == Error::SslError;
    m_impl->data.errors = connection ? "NO_INT" : "OTHER_ERROR";
}

void ConvertationStatisticsController::SetFilesCount(long long count) {
    m_impl->data.filesCount = count;
}

void ConvertationStatisticsController::SetUnconvertedFilesCount(long long count) {
    m_impl->data.unconvertedFilesCount = count;
}

void ConvertationStatisticsController::SetFilesSize(long long size) {
    m_impl->data.filesSize = size;
}

// Reads back zero once the record has been cleared, so ask before TrackConvertation.
long long ConvertationStatisticsController::GetFilesCount() const {
    return m_impl->data.filesCount;
}

long long ConvertationStatisticsController::GetUnconvertedFilesCount() const {
    return m_impl->data.unconvertedFilesCount;
}

void ConvertationStatisticsController::TrackConvertation(bool success, bool canceled,
                                                         const std::string& processingTime) {
    if (!m_impl->tracker) return;
    // A reference to the live record, not a copy: the parameters must be complete before the reset
    // below. A job of three files with one failure, sized 2500, goes out as FILES_NUMBER "3",
    // UNCONVERTED_FILES "1" and FILE_SIZE "2500".
    const auto& data = m_impl->data;
    m_impl->Send("CONVERTED", {{"ADDING_METHOD", data.addingMethod},
                               {"FROM", data.fromFormat},
                               {"TO", data.toFormat},
                               {"ERRORS", data.errors},
                               {"PROCESSING_TIME", processingTime},
                               {"FILES_NUMBER", std::to_string(data.filesCount)},
                               {"FILE_SIZE", std::to_string(data.filesSize)},
                               {"UNCONVERTED_FILES", std::to_string(data.unconvertedFilesCount)},
                               {"MERGE_FILES", YesNo(data.merge)},
                               {"SUCCESS", YesNo(success)},
                               {"CANCELED", YesNo(canceled)}});
    m_impl->data = {};
}

}  // namespace Kestrix::PDF::Convertation
