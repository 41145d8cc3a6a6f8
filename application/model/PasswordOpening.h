#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "kestrix/ioPath.h"

namespace Kestrix::PDF {

class GuiRelay;
class IPDFProvider;

// What opening a file that may be protected came to.
struct PasswordOpening {
    std::int64_t documentId = -1;   // open in the bridge when 0 or more; the receiver closes it
    std::string password;           // what opened it; empty when none was needed
    bool passwordDeclined = false;  // it is protected and the user gave no password
};

// Opens a file on the bridge's worker without the GUI thread waiting. While the engine wants a
// password, `ask` is asked on the GUI thread and the file tried again with the answer, also after
// a wrong one, until it opens or no password comes. `done` runs on the GUI thread through the
// relay, and not at all once the relay is detached. A failed request opens nothing.
void OpenAskingPassword(std::shared_ptr<IPDFProvider> provider, const ioPath& path,
                        std::function<std::optional<std::string>()> ask,
                        std::shared_ptr<GuiRelay> relay,
                        std::function<void(const PasswordOpening&)> done);

}  // namespace Kestrix::PDF
