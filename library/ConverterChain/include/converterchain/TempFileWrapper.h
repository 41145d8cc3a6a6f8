#pragma once

#include <memory>

#include "diskaccess/IFileSystem.h"
#include "kestrix/AbstractConverter.h"
#include "nameforge/IFileNameGenerator.h"

namespace Kestrix {
namespace PDF {
namespace Converter {

// Lets the wrapped converter write every result into a private temporary folder and moves a
// result next to the requested destination only once it is complete, under a numbered name
// when the destination is taken. Half-written files never appear beside the user's files.
class TempFileWrapper : public AbstractConverter {
    Q_OBJECT

public:
    TempFileWrapper(std::shared_ptr<IFileNameGenerator> const& generator,
                    std::shared_ptr<AbstractConverter> const& wrapped,
                    std::shared_ptr<IFileSystem> const& fileSystem);
    ~TempFileWrapper() override;

    bool ConvertFile(Task const& task) override;
    // Also deletes what the abandoned tasks have written so far.
    bool CancelConvertation() override;
    std::map<QString, QStringList> GetSupportedFormats() const override;
    bool DoesServiceAvailable() override;

private:
    class Impl;
    std::unique_ptr<Impl> m_impl;
};

}  // namespace Converter
}  // namespace PDF
}  // namespace Kestrix
