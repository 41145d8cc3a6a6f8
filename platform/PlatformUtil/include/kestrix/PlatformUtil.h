#pragma once

#include <kestrix/ioPath.h>

#include <QWidget>
#include <vector>

namespace Kestrix::Util {

// A widget that carries the application's palette for the style sheet; never shown.
class StyledPalette : public QWidget {
    Q_OBJECT
public:
    explicit StyledPalette(QWidget* parent = nullptr);
};

struct SpontaneousDialog {
    // The parent for dialogs that open without a window of their own: the framework's main
    // window, or null when there is none.
    static QWidget* GetMainWindow();
};

// Shows the file's folder in the desktop's file manager.
void ExploreSingleFile(const ioPath& file);
// Shows the folder holding these files in the desktop's file manager.
void ExploreFile(const ioPath& folder, const std::vector<ioPath>& files);

// Native focus rings exist only on macOS; elsewhere this changes nothing visible.
void RemoveMacFocusBorder(QWidget* widget);

}  // namespace Kestrix::Util
