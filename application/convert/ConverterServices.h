#pragma once

#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kestrix/AbstractConverter.h"
#include "pagebinder/IMergeWorker.h"

namespace Kestrix::PDF {
class IPDFProvider;
}

namespace Kestrix::PDF::Convertation {

// Asks the user for the password of a protected file, given its name without folder; no value
// when the user declines.
using PasswordPrompt = std::function<std::optional<std::string>(const QString& fileName)>;

// What the conversion controller works with: the converter stacks in the order they are tried,
// the merger, and the password question.
struct ConverterServices {
    std::vector<std::shared_ptr<Converter::AbstractConverter>> converters;
    std::shared_ptr<Service::IMergeWorker> merger;
    PasswordPrompt askPassword;
};

// The remote stack (decrypting over temporary-folder decorator over `cloud`) then the local
// stack (decrypting decorator over the page-image converter), and the document merger; all
// share one name generator and this process's job folder. Job folders that earlier runs left
// behind are removed first. The password prompt is left empty.
ConverterServices MakeStandardServices(const std::shared_ptr<IPDFProvider>& provider,
                                       std::shared_ptr<Converter::AbstractConverter> cloud);

// A modal dialog without parent that asks for the password of `fileName`.
std::optional<std::string> AskPasswordInDialog(const QString& fileName);

}  // namespace Kestrix::PDF::Convertation
