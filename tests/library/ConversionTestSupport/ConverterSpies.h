#pragma once

#include <QSignalSpy>
#include <QTest>

#include "kestrix/AbstractConverter.h"

namespace Kestrix::PDF::Testing {

// Records the completion signals of a converter.
struct ConverterSpies {
    using AbstractConverter = Converter::AbstractConverter;

    explicit ConverterSpies(AbstractConverter* converter)
        : finished(converter, qOverload<QString const&, QString>(&AbstractConverter::Finished)),
          listFinished(converter,
                       qOverload<QString const&, QStringList>(&AbstractConverter::Finished)),
          failed(converter, &AbstractConverter::Failed) {}

    // Starts the task on `converter` (the one spied on) and waits for its outcome; false when
    // the task was refused.
    bool Run(AbstractConverter& converter, const AbstractConverter::Task& task) {
        const int before = outcomes();
        if (!converter.ConvertFile(task)) return false;
        return QTest::qWaitFor([&] { return outcomes() > before; }, 10000);
    }
    int outcomes() const { return listFinished.count() + finished.count() + failed.count(); }

    AbstractConverter::ErrorType errorAt(int i) const {
        return failed.at(i).at(1).value<AbstractConverter::ErrorType>();
    }

    QSignalSpy finished;
    QSignalSpy listFinished;
    QSignalSpy failed;
};

}  // namespace Kestrix::PDF::Testing
