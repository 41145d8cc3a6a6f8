/*
 * Converts a standard key or a written sequence to the platform's menu notation by a round trip
 * through QKeySequence.
 */
#include "ShortcutText.h"

namespace Kestrix::PDF {

QString NativeShortcutText(QKeySequence::StandardKey key) {
    return QKeySequence(key).toString(QKeySequence::NativeText);
}

QString NativeShortcutText(const QString& sequence) {
    return QKeySequence::fromString(sequence, QKeySequence::NativeText)
        .toString(QKeySequence::NativeText);
}

}  // namespace Kestrix::PDF
