#pragma once

#include <QString>
#include <QStringList>
#include <vector>

#include "kestrix/AbstractConverter.h"

namespace Kestrix::Testing {

// Records every signal of a converter in the order it came.
class SignalRecorder {
public:
    using ErrorType = PDF::Converter::AbstractConverter::ErrorType;

    enum class Kind { Started, Progress, ConversionDone, Upload, Download, Finished, Failed };

    struct Event {
        Kind kind;
        QString source;
        double percent = 0;
        qint64 done = 0;
        qint64 total = 0;
        QString result;
        ErrorType error{};
    };

    explicit SignalRecorder(PDF::Converter::AbstractConverter& converter);

    std::vector<Event> const& Events() const { return m_events; }
    std::vector<Event> Of(Kind kind, QString const& source = {}) const;
    // Finished and Failed signals: each task ends with exactly one.
    int Ends(QString const& source = {}) const;
    // Waits (bounded, so a hang fails the test) until `count` tasks ended.
    bool WaitForEnds(int count, int timeoutMs = 15000) const;
    // The kinds in order, compressing repeats of progress signals into one.
    QStringList Sequence(QString const& source) const;

private:
    std::vector<Event> m_events;
};

}  // namespace Kestrix::Testing
