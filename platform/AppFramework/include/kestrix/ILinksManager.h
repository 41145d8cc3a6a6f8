#pragma once

#include <string>

#include "kestrix/URLKeys.h"

namespace Kestrix::App {

// Web addresses that the build's customization configures for the program's links.
class ILinksGenerator {
public:
    virtual ~ILinksGenerator() = default;
    virtual std::string GetLinkText(URLKeys key) const = 0;  // empty when not configured
};

class ILinksManager : public ILinksGenerator {
public:
    // Opens the configured address in the browser; false when none or not a web address.
    virtual bool OpenLink(URLKeys key) const = 0;
};

}  // namespace Kestrix::App
