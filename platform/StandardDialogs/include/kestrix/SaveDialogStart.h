#pragma once

#include <QString>

namespace Kestrix::Gui {

// Where a save dialog opens for a start path.
struct SaveDialogStart {
    QString folder;    // an existing folder, or empty for the dialog's own choice
    QString fileName;  // the name proposed in that folder, may be empty
};

// An existing folder opens as it is; a file path opens in the nearest existing parent folder
// with its file name proposed.
SaveDialogStart SaveDialogStartFor(const QString& startPath);

// The extension a save dialog adds to a bare name: the first "*.ext" pattern of the filter
// ("PDF documents (*.pdf)" -> "pdf"), or empty when the filter names none.
QString DefaultSuffixOfFilter(const QString& filter);

}  // namespace Kestrix::Gui
