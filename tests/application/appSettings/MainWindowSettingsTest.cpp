/*
 * Checks which window geometry MainWindowSettings offers at start and what it stores. A stored
 * geometry is used if its top-left corner lies on the screen and its size is not empty, otherwise
 * a centred default applies. The setters change memory only, while saveSettings writes to the
 * general store and leaves memory alone.
 */
#include <MainWindowSettings.h>

#include <QGuiApplication>
#include <QScreen>
#include <optional>

#include "AppFixture.h"

using Kestrix::PDF::Settings::MainWindowSettings;

namespace {

using MainWindowSettingsTest = AppFixture;

struct Geometry {
    int x, y, width, height;
    bool operator==(const Geometry& o) const {
        return x == o.x && y == o.y && width == o.width && height == o.height;
    }
};

// Lets GoogleTest print a mismatch as "10,10 900x700" instead of raw bytes.
std::ostream& operator<<(std::ostream& out, const Geometry& g) {
    return out << g.x << "," << g.y << " " << g.width << "x" << g.height;
}

// Half of 1280x690 is 640 and 345. On an 800x800 screen at the origin the centre is 399,399, so
// the window starts at -241,54: the default itself may begin off screen.
Geometry centredDefault() {
    const QPoint centre = QGuiApplication::primaryScreen()->geometry().center();
    return {centre.x() - 640, centre.y() - 345, 1280, 690};
}

TEST_F(MainWindowSettingsTest, StoredGeometryIsUsedOnlyWhenTheWindowWouldBeVisible) {
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // The cases below are derived from the primary screen alone; a second screen could contain a
    // position they expect to be invisible.
    ASSERT_EQ(QGuiApplication::screens().size(), 1);
    struct Case {
        const char* name;
        std::optional<Geometry> stored;
        Geometry expected;
    };
    const Geometry inside{10, 10, 900, 700};
    // QRect::right() is the last column inside the screen, 799 for a width of 800. This corner
    // therefore still shows one pixel, and right() + 1 further down shows none.
    const Geometry corner{screen.right(), screen.bottom(), 900, 700};
    const std::vector<Case> cases = {
        {"nothing stored", std::nullopt, centredDefault()},
        {"on screen", inside, inside},
        {"bottom-right edge pixel", corner, corner},
        {"off every screen", Geometry{5000, 5000, 900, 700}, centredDefault()},
        {"just past the edge", Geometry{screen.right() + 1, 10, 900, 700}, centredDefault()},
        {"negative y", Geometry{10, -1, 900, 700}, centredDefault()},
        {"zero width", Geometry{10, 10, 0, 700}, centredDefault()},
        {"zero height", Geometry{10, 10, 900, 0}, centredDefault()},
    };
    for (const Case& c : cases) {
        // Each case needs empty stores, or it would read the geometry of the case before it.
        ReplaceStores();
        if (c.stored) {
            General()->SetInt("mainWindowXPosition", c.stored->x);
            General()->SetInt("mainWindowYPosition", c.stored->y);
            General()->SetInt("mainWindowWidth", c.stored->width);
            General()->SetInt("mainWindowHeight", c.stored->height);
        }
        MainWindowSettings settings;
        const Geometry loaded{settings.getMainWindowXPos(), settings.getMainWindowYPos(),
                              settings.getMainWindowWidth(), settings.getMainWindowHeight()};
        EXPECT_EQ(loaded, c.expected) << c.name;
    }
}

TEST_F(MainWindowSettingsTest, MaximizedSaveKeepsTheLastWindowedGeometry) {
    MainWindowSettings settings;
    settings.saveSettings(10, 20, 900, 700, false);
    EXPECT_EQ(General()->GetInt("mainWindowSizeType", -1), 2);
    // A maximized save changes only the size type, from 2 to 4; the 1920x1080 passed here must not
    // replace the 900x700 to which the window returns.
    settings.saveSettings(0, 0, 1920, 1080, true);
    EXPECT_EQ(General()->GetInt("mainWindowSizeType", -1), 4);
    EXPECT_EQ(General()->GetInt("mainWindowXPosition", 0), 10);
    EXPECT_EQ(General()->GetInt("mainWindowYPosition", 0), 20);
    EXPECT_EQ(General()->GetInt("mainWindowWidth", 0), 900);
    EXPECT_EQ(General()->GetInt("mainWindowHeight", 0), 700);
    EXPECT_EQ(settings.getMainWindowWidth(), centredDefault().width) << "memory is untouched";
}

TEST_F(MainWindowSettingsTest, SettersChangeOnlyMemory) {
    MainWindowSettings settings;
    settings.setMainWindowXPos(33);
    settings.setMainWindowWidth(777);
    EXPECT_EQ(settings.getMainWindowXPos(), 33);
    EXPECT_EQ(settings.getMainWindowWidth(), 777);
    // -99 is only the fallback, so getting it back proves that the key was never written.
    EXPECT_EQ(General()->GetInt("mainWindowXPosition", -99), -99);
    EXPECT_EQ(settings.getMinimumWidth(), 595);
    EXPECT_EQ(settings.getMinimumHeight(), 585);
}

}  // namespace
