/*
 * Turns a converter's signals into one list of events, which tests then filter, count or wait on.
 * The constructor makes all the connections, and the other methods only read the list. The
 * connections have no receiver object, so the lambdas run directly at each emit and the list keeps
 * the order of emission. They hold a pointer to the recorder, which must therefore stay in place
 * for as long as the converter can emit.
 */
#include "SignalRecorder.h"

#include <QTest>

namespace Kestrix::Testing {

using PDF::Converter::AbstractConverter;

SignalRecorder::SignalRecorder(AbstractConverter& converter) {
    QObject::connect(&converter, &AbstractConverter::ConvertationStarted, [this](QString const& s) {
        m_events.push_back({Kind::Started, s});
    });
    QObject::connect(&converter, &AbstractConverter::ConvertationProgress,
                     [this](QString const& s, double percent) {
                         m_events.push_back({Kind::Progress, s, percent});
                     });
    QObject::connect(&converter, &AbstractConverter::ConvertationFinished,
                     [this](QString const& s) {
                         m_events.push_back({Kind::ConversionDone, s});
                     });
    QObject::connect(&converter, &AbstractConverter::UploadProgress,
                     [this](QString const& s, qint64 sent, qint64 total) {
                         m_events.push_back({Kind::Upload, s, 0, sent, total});
                     });
    QObject::connect(&converter, &AbstractConverter::DownloadProgress,
                     [this](QString const& s, qint64 received, qint64 total) {
                         m_events.push_back({Kind::Download, s, 0, received, total});
                     });
    QObject::connect(&converter, qOverload<QString const&, QString>(&AbstractConverter::Finished),
                     [this](QString const& s, QString const& result) {
                         m_events.push_back({Kind::Finished, s, 0, 0, 0, result});
                     });
    // Both Finished overloads become the same kind. A list is joined into one string, so "a.pdf"
    // and "b.pdf" are recorded as "a.pdf|b.pdf".
    QObject::connect(&converter,
                     qOverload<QString const&, QStringList>(&AbstractConverter::Finished),
                     [this](QString const& s, QStringList const& results) {
                         m_events.push_back({Kind::Finished, s, 0, 0, 0, results.join('|')});
                     });
    QObject::connect(&converter, &AbstractConverter::Failed,
                     [this](QString const& s, ErrorType error) {
                         m_events.push_back({Kind::Failed, s, 0, 0, 0, {}, error});
                     });
}

std::vector<SignalRecorder::Event> SignalRecorder::Of(Kind kind, QString const& source) const {
    std::vector<Event> found;
    for (Event const& event : m_events) {
        // An empty source matches the events of all sources, which is how Ends() without an
        // argument counts every task.
        if (event.kind == kind && (source.isEmpty() || event.source == source)) {
            found.push_back(event);
        }
    }
    return found;
}

int SignalRecorder::Ends(QString const& source) const {
    return static_cast<int>(Of(Kind::Finished, source).size() + Of(Kind::Failed, source).size());
}

bool SignalRecorder::WaitForEnds(int count, int timeoutMs) const {
    // qWaitFor processes events between checks, so the converter can go on working in this thread.
    // It returns false if the count is not reached in time.
    return QTest::qWaitFor([&] { return Ends() >= count; }, timeoutMs);
}

QStringList SignalRecorder::Sequence(QString const& source) const {
    // Indexed by the value of Kind, so the order must match the enum: Kind::Upload is 3 and gives
    // "upload".
    static char const* const names[] = {"started",  "progress", "converted", "upload",
                                        "download", "finished", "failed"};
    QStringList sequence;
    for (Event const& event : m_events) {
        if (event.source != source) {
            continue;
        }
        QString const name = names[static_cast<int>(event.kind)];
        bool const repeats = event.kind == Kind::Upload || event.kind == Kind::Download;
        // Only adjacent repeats merge: upload, upload, download, upload gives upload, download,
        // upload. Progress events are listed one by one.
        if (!(repeats && !sequence.isEmpty() && sequence.last() == name)) {
            sequence.append(name);
        }
    }
    return sequence;
}

}  // namespace Kestrix::Testing
