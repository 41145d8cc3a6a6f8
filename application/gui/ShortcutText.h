#pragma once

#include <QKeySequence>
#include <QString>

namespace Kestrix::PDF {

// Key combinations written the way the platform shows them in menus (on Linux "Ctrl+Shift+S").
QString NativeShortcutText(QKeySequence::StandardKey key);
// `sequence` is read as native text, so both portable and native spellings are understood.
QString NativeShortcutText(const QString& sequence);

}  // namespace Kestrix::PDF
