#pragma once

#include <QString>
#include <cstdint>
#include <vector>

namespace Kestrix::PDF {

// Makes a font program a document embeds available to the window system, once per program, and
// returns its family; empty when the window system cannot read it. GUI thread only.
QString RegisterEmbeddedFont(const std::vector<std::uint8_t>& program);

}  // namespace Kestrix::PDF
