// Loads the window with the fake controllers, opens, switches and closes tabs, and fails on any
// QML warning other than the missing files of views that other parts of the interface supply.
#include <gtest/gtest.h>

#include <QApplication>
#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QQuickWindow>
#include <QRegularExpression>

#include "FakeContext.h"

namespace {

QStringList warnings;

// Views that are loaded by file name and come with the page view and thumbnail panel.
bool IsPendingViewFile(const QString& message) {
    static const QRegularExpression pending(
        "qrc:/components/elements/(PreviewArea|PagesView)\\.qml: No such file or directory");
    return pending.match(message).hasMatch();
}

void CollectWarnings(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type != QtDebugMsg && type != QtInfoMsg && !IsPendingViewFile(message)) warnings << message;
}

TEST(WindowSmokeTest, RunsWithoutQmlWarnings) {
    QQmlApplicationEngine engine;
    PublishFakeControllers(&engine, FAKES_DIR);
    qInstallMessageHandler(CollectWarnings);
    engine.load(QUrl("qrc:/components/main.qml"));
    ASSERT_EQ(engine.rootObjects().size(), 1);
    auto* window = qobject_cast<QQuickWindow*>(engine.rootObjects().first());
    QObject* model = engine.rootContext()->contextProperty("modelController").value<QObject*>();
    QObject* tabs = window->findChild<QObject*>("mainWindow");
    ASSERT_TRUE(tabs);
    for (const char* url : {"file:///docs/a.pdf", "file:///docs/b.pdf"}) {
        QMetaObject::invokeMethod(tabs, "loadStartPage");
        QMetaObject::invokeMethod(model, "open", Q_ARG(QVariant, QString(url)),
                                  Q_ARG(QVariant, false), Q_ARG(QVariant, false));
    }
    QMetaObject::invokeMethod(tabs, "prevTab");
    QMetaObject::invokeMethod(tabs, "closeAllTabs");
    QCoreApplication::processEvents();
    window->close();
    QCoreApplication::processEvents();
    qInstallMessageHandler(nullptr);
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join('\n').toStdString();
}

}  // namespace
