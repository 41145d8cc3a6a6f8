#pragma once

#include <QString>

namespace Kestrix::PDF {

// The file name shown in the "already exists" prompt: names longer than 40 characters keep their
// first 30 characters, then "...", then the suffix of the path (without its dot).
QString ShortFileNameForPrompt(const QString& localPath);

}  // namespace Kestrix::PDF
