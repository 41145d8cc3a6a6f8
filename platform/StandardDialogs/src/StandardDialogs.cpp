/*
 * Runs a modal save dialog whose folder, proposed name and default extension are worked out from
 * the caller's start path and filter.
 */
#include "kestrix/StandardDialogs.h"

#include "kestrix/SaveDialogStart.h"

namespace Kestrix::Gui {

QString StandardDialogs::getSaveFileName(QWidget* parent, const QString& caption,
                                         const QString& dir, const QString& filter,
                                         QString* selectedFilter, QFileDialog::Options options) {
    const SaveDialogStart start = SaveDialogStartFor(dir);
    QFileDialog dialog(parent, caption, start.folder, filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOptions(options);
    // Other platforms' save panels add the extension themselves; here the dialog must.
    dialog.setDefaultSuffix(DefaultSuffixOfFilter(filter));
    if (!start.fileName.isEmpty()) dialog.selectFile(start.fileName);
    // An empty selectedFilter is only an output; a filled one also picks the filter shown first.
    if (selectedFilter && !selectedFilter->isEmpty()) dialog.selectNameFilter(*selectedFilter);
    if (dialog.exec() != QDialog::Accepted) return {};
    // Reached only on acceptance, so cancelling leaves the caller's filter as it was.
    if (selectedFilter) *selectedFilter = dialog.selectedNameFilter();
    return dialog.selectedFiles().value(0);
}

}  // namespace Kestrix::Gui
