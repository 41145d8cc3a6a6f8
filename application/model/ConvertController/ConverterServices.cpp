/*
 * Assembles the merger and the two converter chains, one ending in the cloud converter and one in
 * the page image exporter. Both chains have the decrypting wrapper outermost, so a document passes
 * through it before reaching the converter inside.
 */
#include "ConverterServices.h"

#include "converterchain/TempFileWrapper.h"
#include "converterchain/UnencryptDocWrapper.h"
#include "diskaccess/FSOnIOTypes.h"
#include "nameforge/UniqueFileNameGenerator.h"
#include "pagebinder/PageBinder.h"
#include "rasterexporter/RasterExporter.h"

namespace Kestrix::PDF::Convertation {

ConverterServices MakeStandardServices(const std::shared_ptr<IPDFProvider>& provider,
                                       std::shared_ptr<Converter::AbstractConverter> cloud) {
    using namespace Converter;
    const auto generator = std::make_shared<UniqueFileNameGenerator>();
    ConverterServices services;
    services.merger =
        std::make_shared<Service::PageBinder>(std::make_shared<FSOnIOTypes>(), provider, generator);
    const auto fileSystem = std::make_shared<FSOnIOTypes>();
    // Only the cloud chain gets the temporary file wrapper; page images are exported without it.
    const auto inTempFolder = std::make_shared<TempFileWrapper>(generator, cloud, fileSystem);
    services.converters.push_back(
        std::make_shared<UnencryptDocWrapper>(generator, inTempFolder, provider, fileSystem));
    const auto pageImages = std::make_shared<RasterExporter>(provider);
    services.converters.push_back(
        std::make_shared<UnencryptDocWrapper>(generator, pageImages, provider, fileSystem));
    // The converters are listed with the cloud chain first and the page images second.
    return services;
}

}  // namespace Kestrix::PDF::Convertation
