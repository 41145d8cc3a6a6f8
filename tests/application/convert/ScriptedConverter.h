#pragma once

#include <QFile>
#include <functional>
#include <vector>

#include "kestrix/AbstractConverter.h"

namespace Folvex::Test {

// A converter whose formats, availability and handling of each task the test chooses.
// `onConvert` may emit during the call (a synchronous converter) or leave the task running.
class ScriptedConverter : public Kestrix::PDF::Converter::AbstractConverter {
    Q_OBJECT

public:
    explicit ScriptedConverter(std::map<QString, QStringList> formats)
        : m_formats(std::move(formats)) {}

    bool ConvertFile(Task const& task) override {
        tasks.push_back(task);
        return onConvert ? onConvert(task) : true;
    }
    bool CancelConvertation() override {
        ++cancelCalls;
        return true;
    }
    std::map<QString, QStringList> GetSupportedFormats() const override { return m_formats; }
    bool DoesServiceAvailable() override { return onAvailability ? onAvailability() : true; }

    // Writes a result file where the task asked for it and reports it.
    void Complete(const Task& task) {
        QFile file(task.destination);
        if (file.open(QIODevice::WriteOnly)) file.write("converted");
        file.close();
        emit Finished(task.source, task.destination);
    }

    std::vector<Task> tasks;
    int cancelCalls = 0;
    std::function<bool(Task const&)> onConvert;
    std::function<bool()> onAvailability;

private:
    std::map<QString, QStringList> m_formats;
};

}  // namespace Folvex::Test
