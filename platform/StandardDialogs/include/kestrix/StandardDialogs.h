#pragma once

#include <QFileDialog>
#include <QString>

class QWidget;

namespace Kestrix::Gui {

// The program's standard file dialogs, modal over a parent window.
class StandardDialogs {
public:
    // Asks for a file to write. Returns the chosen path, or an empty string when the user
    // cancelled. A name typed without an extension gets the first extension of the filter
    // ("PDF documents (*.pdf)" turns "report" into "report.pdf"). A start path whose folder
    // does not exist yet starts in its nearest existing parent with the name filled in.
    static QString getSaveFileName(QWidget* parent, const QString& caption, const QString& dir,
                                   const QString& filter, QString* selectedFilter = nullptr,
                                   QFileDialog::Options options = {});
};

}  // namespace Kestrix::Gui
