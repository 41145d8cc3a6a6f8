#pragma once

#include <string>

namespace Kestrix {
namespace PDF {

// Makes names for temporary files and folders.
class IFileNameGenerator {
public:
    virtual ~IFileNameGenerator() = default;

    // A new name on every call, usable inside a file name: no folder, no extension.
    virtual std::string Generate() = 0;
};

}  // namespace PDF
}  // namespace Kestrix
