// The window with the fake controllers on an X server of the test's own, drawn by the software
// renderer, with keys typed through the server's test extension as a keyboard types them.
#include <gtest/gtest.h>

#include <QProcess>
#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include "FakeContext.h"

extern QString g_display;

namespace {

bool TypeKeys(const QString& keys) {
    QProcess xdotool;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("DISPLAY", g_display);
    xdotool.setProcessEnvironment(environment);
    xdotool.start("xdotool", {"key", keys});
    return xdotool.waitForFinished() && xdotool.exitStatus() == QProcess::NormalExit &&
           xdotool.exitCode() == 0;
}

// The window loaded with the fake controllers.
class WindowOnX11 : public ::testing::Test {
protected:
    void SetUp() override {
        PublishFakeControllers(&engine, FAKES_DIR);
        engine.load(QUrl("qrc:/components/main.qml"));
        ASSERT_EQ(engine.rootObjects().size(), 1);
        window = qobject_cast<QQuickWindow*>(engine.rootObjects().first());
        ASSERT_NE(window, nullptr);
    }
    void TearDown() override {
        if (window) window->close();
    }

    QQmlApplicationEngine engine;
    QQuickWindow* window = nullptr;
};

// X11 delivers Shift+Tab as Backtab with Shift still held, and Qt derives several key
// combinations from such an event: a window shortcut bound to more than one of them is
// ambiguous and runs nothing.
TEST_F(WindowOnX11, EachTabKeyPressSwitchesOneTab) {
    QObject* tabs = window->findChild<QObject*>("mainWindow");
    ASSERT_NE(tabs, nullptr);
    QObject* registry = engine.rootContext()->contextProperty("modelController").value<QObject*>();
    // Each document after the first opens in a new tab, as from the start page.
    for (const QString name : {"a", "b", "c"}) {
        if (name != "a") QMetaObject::invokeMethod(tabs, "loadStartPage");
        QMetaObject::invokeMethod(registry, "open",
                                  Q_ARG(QVariant, "file:///docs/" + name + ".pdf"),
                                  Q_ARG(QVariant, false), Q_ARG(QVariant, false));
    }
    ASSERT_EQ(tabs->property("count").toInt(), 3);
    ASSERT_EQ(tabs->property("currentIndex").toInt(), 2);
    window->requestActivate();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));

    const std::vector<std::pair<const char*, int>> presses = {
        {"ctrl+shift+Tab", 1}, {"ctrl+shift+Tab", 0}, {"ctrl+shift+Tab", 2},
        {"ctrl+Tab", 0},       {"ctrl+Tab", 1},
    };
    const auto current = [tabs] { return tabs->property("currentIndex").toInt(); };
    for (const auto& [keys, wanted] : presses) {
        ASSERT_TRUE(TypeKeys(keys)) << "xdotool failed";
        const int index = wanted;
        EXPECT_TRUE(QTest::qWaitFor([&] { return current() == index; }))
            << keys << " gave tab " << current() << ", not " << index;
    }
}

// Under a tool window the window shows darker, drawn alike by the software renderer, and as
// before once the tool window is gone.
TEST_F(WindowOnX11, AToolWindowDimsTheWindow) {
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    const auto centre = [this] {
        return window->grabWindow().pixelColor(window->width() / 2, window->height() / 2);
    };
    const QColor before = centre();
    ASSERT_GT(before.lightness(), 50) << "nothing to darken at the centre";
    QMetaObject::invokeMethod(window, "setDark");
    const QColor dimmed = centre();
    EXPECT_NEAR(dimmed.red(), before.red() * 0.6, 3);
    EXPECT_NEAR(dimmed.green(), before.green() * 0.6, 3);
    EXPECT_NEAR(dimmed.blue(), before.blue() * 0.6, 3);
    QMetaObject::invokeMethod(window, "setLight");
    EXPECT_EQ(centre(), before);
}

}  // namespace
