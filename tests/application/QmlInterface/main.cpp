// Runs the tst_*.qml files with the interface's resources, its English translation and fake
// objects in place of the program's controllers.
#include <QCoreApplication>
#include <QQmlEngine>
#include <QTemporaryDir>
#include <QtQuickTest>

#include "FakeContext.h"

class Setup : public QObject {
    Q_OBJECT
public:
    Setup() {
        // Window settings of the tests go to a folder of their own.
        qputenv("XDG_CONFIG_HOME", configDir_.path().toUtf8());
        // Offscreen runs have no OpenGL; the software renderer draws everything but effects.
        qputenv("QT_QUICK_BACKEND", "software");
    }

public slots:
    void applicationAvailable() {
        QCoreApplication::setOrganizationName("FolvexTests");
        QCoreApplication::setApplicationName("QmlInterfaceTest");
        LoadInterfaceResources();
    }

    void qmlEngineAvailable(QQmlEngine* engine) { PublishFakeControllers(engine, FAKES_DIR); }

private:
    QTemporaryDir configDir_;
};

QUICK_TEST_MAIN_WITH_SETUP(QmlInterface, Setup)

#include "main.moc"
