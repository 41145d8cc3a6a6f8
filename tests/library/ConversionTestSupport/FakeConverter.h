#pragma once

#include <QFile>
#include <functional>
#include <vector>

#include "kestrix/AbstractConverter.h"

namespace Kestrix::PDF::Converter::Testing {

// Records the tasks it gets and answers as scripted; `onConvert` may emit during the call.
class FakeConverter : public AbstractConverter {
    Q_OBJECT

public:
    bool ConvertFile(Task const& task) override {
        tasks.push_back(task);
        if (onConvert) return onConvert(task);
        return answer;
    }
    bool CancelConvertation() override {
        ++cancelCalls;
        return true;
    }
    std::map<QString, QStringList> GetSupportedFormats() const override {
        return {{"pdf", {"docx"}}};
    }
    bool DoesServiceAvailable() override { return false; }

    // Writes bytes where the last task asked for its result.
    static void WriteResult(const QString& path, const QByteArray& bytes = "result") {
        QFile file(path);
        if (file.open(QIODevice::WriteOnly)) file.write(bytes);
    }

    std::vector<Task> tasks;
    bool answer = true;
    int cancelCalls = 0;
    std::function<bool(Task const&)> onConvert;
};

}  // namespace Kestrix::PDF::Converter::Testing
