#pragma once

#include <QObject>

namespace Kestrix::PDF::Settings {

// Geometry of the main window: loaded from the general store at construction (reset to a
// centred 1280x690 window when it would not be visible), changed in memory while the window
// moves, stored by saveSettings when the window closes.
class MainWindowSettings : public QObject {
    Q_OBJECT
public:
    explicit MainWindowSettings(QObject* parent = nullptr);

    Q_INVOKABLE int getMainWindowWidth() const { return m_width; }
    Q_INVOKABLE int getMainWindowHeight() const { return m_height; }
    Q_INVOKABLE int getMainWindowXPos() const { return m_x; }
    Q_INVOKABLE int getMainWindowYPos() const { return m_y; }
    Q_INVOKABLE void setMainWindowWidth(int width) { m_width = width; }
    Q_INVOKABLE void setMainWindowHeight(int height) { m_height = height; }
    Q_INVOKABLE void setMainWindowXPos(int x) { m_x = x; }
    Q_INVOKABLE void setMainWindowYPos(int y) { m_y = y; }
    Q_INVOKABLE int getMinimumWidth() const { return 595; }
    Q_INVOKABLE int getMinimumHeight() const { return 585; }

public slots:
    // Stores the size type always and the geometry only for a windowed window, so the next
    // start restores the last windowed geometry.
    void saveSettings(int x, int y, int width, int height, bool isMaximized);

private:
    void load();
    void connectToApplication();

    int m_width = 0;
    int m_height = 0;
    int m_x = 0;
    int m_y = 0;
};

}  // namespace Kestrix::PDF::Settings
