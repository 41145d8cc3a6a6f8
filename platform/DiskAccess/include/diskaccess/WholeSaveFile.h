#pragma once

#include <QSaveFile>

namespace Kestrix::PDF {

// Puts a QSaveFile's file in its target's place only once every byte reached the disk; false
// otherwise, with the target as it was and errorString() telling why (the new file goes with the
// QSaveFile). Qt 5's commit overlooks a flush that fails at the close, as on a full disk, and
// would put a short file in place of the target: the buffered bytes are flushed, and checked,
// first.
inline bool CommitWhole(QSaveFile& file) {
    return file.flush() && file.commit();
}

}  // namespace Kestrix::PDF
