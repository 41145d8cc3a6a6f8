// Runs the tst_*.qml files with the interface's resources, its English translation and fake
// objects in place of the program's controllers.
#include <QApplication>
#include <QDir>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QTemporaryDir>
#include <QTranslator>
#include <QtQuickTest>

#include "QmlResources.h"

namespace {

const char* const kFakes[][2] = {
    {"modelController", "FakeModelController.qml"},
    {"applicationController", "FakeApplicationController.qml"},
    {"settingsController", "FakeSettingsController.qml"},
    {"statisticsController", "FakeRecorder.qml"},
    {"convertationStatisticsController", "FakeRecorder.qml"},
    {"convertationController", "FakeConvertationController.qml"},
    {"customizationManager", "FakeCustomizationManager.qml"},
    {"localizationController", "FakeLocalizationController.qml"},
    {"fileUtils", "FakeFileUtils.qml"},
    {"guiController", "FakeGuiController.qml"},
    {"menuController", "FakeMenuController.qml"},
};

}  // namespace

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
        Kestrix::PDF::QML::InitQmlResources();
        if (translator_.load(Kestrix::PDF::QML::kEnglishTranslation))
            QCoreApplication::installTranslator(&translator_);
        else
            qFatal("English translation missing");
    }

    void qmlEngineAvailable(QQmlEngine* engine) {
        for (const auto& fake : kFakes) {
            QQmlComponent component(engine, QDir(FAKES_DIR).filePath(fake[1]));
            QObject* object = component.create();
            if (!object) qFatal("%s", qPrintable(component.errorString()));
            object->setObjectName(fake[0]);
            object->setParent(engine);
            engine->rootContext()->setContextProperty(fake[0], object);
        }
    }

private:
    QTemporaryDir configDir_;
    QTranslator translator_;
};

QUICK_TEST_MAIN_WITH_SETUP(QmlInterface, Setup)

#include "main.moc"
