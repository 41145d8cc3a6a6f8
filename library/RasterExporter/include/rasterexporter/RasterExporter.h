#pragma once

#include <memory>

#include "documenthub/IPDFProvider.h"
#include "kestrix/AbstractConverter.h"

namespace Kestrix {
namespace PDF {
namespace Converter {

// The local converter: a PDF becomes one image per page at 150 dpi, named
// "<document>_page_<n>.<format>" beside the destination; a picture becomes a one-page PDF.
// Works synchronously: every task has ended, with its signal, when ConvertFile returns.
// Existing files are never replaced; a taken name gets the next free number.
class RasterExporter : public AbstractConverter {
    Q_OBJECT

public:
    explicit RasterExporter(std::shared_ptr<IPDFProvider> const& provider);

    bool ConvertFile(Task const& task) override;
    // Nothing ever runs when this could be called.
    bool CancelConvertation() override;
    std::map<QString, QStringList> GetSupportedFormats() const override;
    bool DoesServiceAvailable() override;

private:
    bool ConvertToImage(Task const& task);
    bool ConvertToPdf(Task const& task);

    std::shared_ptr<IPDFProvider> m_provider;
};

}  // namespace Converter
}  // namespace PDF
}  // namespace Kestrix
