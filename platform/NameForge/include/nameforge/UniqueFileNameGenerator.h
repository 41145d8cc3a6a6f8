#pragma once

#include "nameforge/IFileNameGenerator.h"

namespace Kestrix {
namespace PDF {

// Random UUIDs as 32 hex digits: unique and unguessable, so they never name an existing file.
class UniqueFileNameGenerator : public IFileNameGenerator {
public:
    std::string Generate() override;
};

}  // namespace PDF
}  // namespace Kestrix
