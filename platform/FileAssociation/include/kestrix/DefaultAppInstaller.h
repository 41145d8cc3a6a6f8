#pragma once

#include <memory>

namespace Kestrix::PDF::DefaultApp {

// Makes the program the desktop's default application for PDF documents.
class IDefaultAppInstaller {
public:
    virtual ~IDefaultAppInstaller() = default;
    // Whether the program's desktop entry is installed, without which nothing can point at it.
    virtual bool IsSupported() const = 0;
    virtual bool IsDefault() const = 0;
    // The desktop's own tool.
    virtual bool RegisterWithDesktopTool() = 0;
    // Writing the user's association file directly.
    virtual bool RegisterInAssociationFile() = 0;
    // Whether the registration took effect.
    virtual bool CompleteRegistration() = 0;
};

std::unique_ptr<IDefaultAppInstaller> CreateDefaultAppInstaller();

}  // namespace Kestrix::PDF::DefaultApp
