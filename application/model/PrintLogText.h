#pragma once

#include <QPrinter>
#include <QRect>
#include <string>

namespace Kestrix::PDF::Printing {

// How print log lines write the printer's state.
std::string RectText(const QRect& rect);
std::string OutputFormatText(QPrinter::OutputFormat format);
std::string PrintRangeText(QPrinter::PrintRange range);

}  // namespace Kestrix::PDF::Printing
