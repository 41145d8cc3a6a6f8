#pragma once

#include <memory>

#include "diskaccess/IFileSystem.h"
#include "documenthub/IPDFProvider.h"
#include "kestrix/AbstractConverter.h"
#include "nameforge/IFileNameGenerator.h"

namespace Kestrix {
namespace PDF {
namespace Converter {

// For tasks marked "need_export", hands the wrapped converter an unprotected copy of the
// source (opened with the task's password, exported on a job thread) and reports everything
// about the copy under the caller's source; a source that cannot be exported fails with
// ReadError. Copies live in the private temporary folder and are deleted when their task
// completes, is cancelled, or when the decorator goes.
class UnencryptDocWrapper : public AbstractConverter {
    Q_OBJECT

public:
    UnencryptDocWrapper(std::shared_ptr<IFileNameGenerator> const& generator,
                        std::shared_ptr<AbstractConverter> const& wrapped,
                        std::shared_ptr<IPDFProvider> const& provider,
                        std::shared_ptr<IFileSystem> const& fileSystem);
    ~UnencryptDocWrapper() override;

    bool ConvertFile(Task const& task) override;
    bool CancelConvertation() override;
    std::map<QString, QStringList> GetSupportedFormats() const override;
    bool DoesServiceAvailable() override;

private:
    class Impl;

    // Re-emits a signal of the wrapped converter under the caller's source; a completion
    // also deletes the copy it was about.
    template <class... Args>
    void Relay(void (AbstractConverter::*signal)(QString const&, Args...), bool completes);

    // Back on the converter's thread once the copy is written (or not).
    void OnExported(Task const& task, QString const& copy, bool exported);

    std::unique_ptr<Impl> m_impl;
};

}  // namespace Converter
}  // namespace PDF
}  // namespace Kestrix
