// Shows the window against the fake controllers with two documents open and writes a picture
// of it: QmlWindowPreview OUTPUT.png [DIALOG.png [limit|merge|convert]]; with a second file, also
// of the limit message, or of the merge or conversion window holding the changed document.
#include <QApplication>
#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QQuickWindow>
#include <QTimer>

#include "FakeContext.h"

// Loads the interface, brings it into a fixed state through the fake modelController and the tab
// item, and leaves the pictures to a timer that fires once the event loop runs. The optional third
// argument chooses the extra window, and the timer then saves the other visible Quick windows too.
// It returns 1 if the QML does not load.
int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    if (argc < 2) qFatal("usage: QmlWindowPreview OUTPUT.png [DIALOG.png]");
    QCoreApplication::setOrganizationName("FolvexPreview");
    LoadInterfaceResources();
    QQmlApplicationEngine engine;
    PublishFakeControllers(&engine, FAKES_DIR);
    engine.load(QUrl("qrc:/components/main.qml"));
    if (engine.rootObjects().isEmpty()) return 1;
    auto* window = qobject_cast<QQuickWindow*>(engine.rootObjects().first());
    QObject* model = engine.rootContext()->contextProperty("modelController").value<QObject*>();
    QObject* tabs = window->findChild<QObject*>("mainWindow");
    auto open = [&](const QString& url, bool changed) {
        QMetaObject::invokeMethod(model, "open", Q_ARG(QVariant, url), Q_ARG(QVariant, changed),
                                  Q_ARG(QVariant, false));
    };
    open("file:///docs/report.pdf", true);
    QMetaObject::invokeMethod(tabs, "loadStartPage");
    open("file:///docs/letter.pdf", false);
    // Leaves a start page as the last tab, after the two documents.
    QMetaObject::invokeMethod(tabs, "loadStartPage");
    // Without a third argument the limit message is shown; a word other than limit or merge leads
    // to the conversion window.
    const QString extra = argc > 3 ? QString::fromLocal8Bit(argv[3]) : QString("limit");
    if (argc > 2 && extra == "limit") {
        QMetaObject::invokeMethod(tabs, "showMaximumTabsError");
        QMetaObject::invokeMethod(tabs, "closeTabAt", Q_ARG(QVariant, 0));
    } else if (argc > 2) {
        // Tab 0 holds report.pdf, the document opened as changed.
        tabs->setProperty("currentIndex", 0);
        QVariant tool;
        if (extra == "merge")
            QMetaObject::invokeMethod(tabs, "openMergeWindow", Q_RETURN_ARG(QVariant, tool));
        else
            QMetaObject::invokeMethod(tabs, "requestConvertWindow", Q_ARG(QVariant, "MENU"));
    }
    // The delay gives the windows time to be drawn. Capturing by reference is sound because main
    // stays in exec() until the lambda calls quit().
    QTimer::singleShot(1500, [&] {
        window->grabWindow().save(QString::fromLocal8Bit(argv[1]));
        const auto windows = QGuiApplication::topLevelWindows();
        // saved counts only the pictures written, so their numbers have no gaps: with DIALOG.png
        // as argument the first is DIALOG.png-0.png.
        for (int i = 0, saved = 0; argc > 2 && i < windows.size(); ++i) {
            auto* dialog = qobject_cast<QQuickWindow*>(windows[i]);
            if (dialog && dialog != window && dialog->isVisible())
                dialog->grabWindow().save(QString("%1-%2.png").arg(argv[2]).arg(saved++));
        }
        app.quit();
    });
    return app.exec();
}
