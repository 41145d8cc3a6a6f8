// The tab keys typed on an X server through its test extension, as a keyboard types them. X11
// delivers Shift+Tab as Backtab with Shift still held, and Qt derives several key combinations
// from such an event: a window shortcut bound to more than one of them is ambiguous and runs
// nothing.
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

TEST(TabKeysOnX11, EachPressSwitchesOneTab) {
    QQmlApplicationEngine engine;
    PublishFakeControllers(&engine, FAKES_DIR);
    engine.load(QUrl("qrc:/components/main.qml"));
    ASSERT_EQ(engine.rootObjects().size(), 1);
    auto* window = qobject_cast<QQuickWindow*>(engine.rootObjects().first());
    auto* tabs = window->contentItem()->findChild<QQuickItem*>("mainWindow");
    ASSERT_NE(tabs, nullptr);
    QObject* registry = engine.rootContext()->contextProperty("modelController").value<QObject*>();
    // Each document after the first opens in a new tab, as from the start page.
    for (const QString name : {"a", "b", "c"}) {
        if (name != "a") QMetaObject::invokeMethod(tabs, "loadStartPage");
        QMetaObject::invokeMethod(registry, "open", Q_ARG(QVariant, "file:///docs/" + name + ".pdf"),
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
    for (const auto& [keys, index] : presses) {
        ASSERT_TRUE(TypeKeys(keys)) << "xdotool failed";
        EXPECT_TRUE(QTest::qWaitFor([&] { return tabs->property("currentIndex").toInt() == index; }))
            << keys << " gave tab " << tabs->property("currentIndex").toInt() << ", not " << index;
    }
}

}  // namespace
