#pragma once

#include <QSignalSpy>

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

    AbstractConverter::ErrorType errorAt(int i) const {
        return failed.at(i).at(1).value<AbstractConverter::ErrorType>();
    }

    QSignalSpy finished;
    QSignalSpy listFinished;
    QSignalSpy failed;
};

}  // namespace Kestrix::PDF::Testing
