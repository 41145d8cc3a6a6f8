#include "kestrix/AbstractConverter.h"

namespace Kestrix::PDF::Converter {

AbstractConverter::AbstractConverter(QObject* parent) : QObject(parent) {
    // Queued connections and QSignalSpy need the error type by both spellings.
    qRegisterMetaType<ErrorType>("ErrorType");
    qRegisterMetaType<ErrorType>("Kestrix::PDF::Converter::AbstractConverter::ErrorType");
}

AbstractConverter::~AbstractConverter() = default;

}  // namespace Kestrix::PDF::Converter
