/*
 * Assembles the standard conversion services by nesting decorators around the cloud converter and
 * the page-image exporter. The order of the pushes matters, since it is the order in which the
 * controller tries the stacks.
 */
#include "ConverterServices.h"

#include "JobFolder.h"
#include "converterchain/TempFileWrapper.h"
#include "converterchain/UnencryptDocWrapper.h"
#include "nameforge/UniqueFileNameGenerator.h"
#include "pagebinder/PageBinder.h"
#include "rasterexporter/RasterExporter.h"

namespace Kestrix::PDF::Convertation {

ConverterServices MakeStandardServices(const std::shared_ptr<IPDFProvider>& provider,
                                       std::shared_ptr<Converter::AbstractConverter> cloud) {
    using namespace Converter;
    const auto generator = std::make_shared<UniqueFileNameGenerator>();
    // The cleanup below calls the base class's TempDirectory by qualified name: it needs the
    // parent that holds all job folders, while the override would create and return this process's
    // own.
    const auto fileSystem = std::make_shared<JobFolderFileSystem>();
    // What crashed or killed runs left behind may hold decrypted copies of protected files.
    RemoveStaleJobFolders(
        QString::fromStdString(fileSystem->FSOnIOTypes::TempDirectory().string()));
    ConverterServices services;
    services.merger = std::make_shared<Service::PageBinder>(fileSystem, provider, generator);
    const auto inTempFolder = std::make_shared<TempFileWrapper>(generator, cloud, fileSystem);
    services.converters.push_back(
        std::make_shared<UnencryptDocWrapper>(generator, inTempFolder, provider, fileSystem));
    // Unlike the cloud stack, this one has no temporary-folder layer between the decrypting
    // wrapper and the converter.
    const auto pageImages = std::make_shared<RasterExporter>(provider);
    services.converters.push_back(
        std::make_shared<UnencryptDocWrapper>(generator, pageImages, provider, fileSystem));
    return services;
}

}  // namespace Kestrix::PDF::Convertation
