#pragma once

#include <QCursor>
#include <QString>
#include <optional>

namespace Kestrix::PDF {

// The program's own mouse cursors by name ("Beam", "Rotate", "Hand", "Drag"; case-sensitive),
// drawn from the double-resolution cursor images; nothing for any other name.
std::optional<QCursor> MakeCustomCursor(const QString& name);

}  // namespace Kestrix::PDF
