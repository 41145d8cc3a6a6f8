/*
 * Prepares a QML engine for interface tests by putting fake objects in place of the application's
 * controllers and loading the English texts. Both functions end the process on failure, so a test
 * does not run on with a half-built context. The fakes have to be published before QML that uses
 * their names is loaded.
 */
#include "FakeContext.h"

#include <QCoreApplication>
#include <QDir>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QTranslator>

#include "QmlResources.h"
#include "QmlTypeRegistrar.h"

namespace {

// Pairs of context property name and QML file. Three names share FakeRecorder.qml, yet each gets
// an object of its own, so their records stay apart.
const char* const kFakes[][2] = {
    {"modelController", "FakeModelController.qml"},
    {"applicationController", "FakeApplicationController.qml"},
    {"settingsController", "FakeSettingsController.qml"},
    {"statisticsController", "FakeRecorder.qml"},
    {"convertationStatisticsController", "FakeRecorder.qml"},
    {"convertationController", "FakeConvertationController.qml"},
    {"customizationManager", "FakeCustomizationManager.qml"},
    {"localizationController", "FakeLocalizationController.qml"},
    {"recentFilesModel", "FakeRecentFilesModel.qml"},
    {"fileUtils", "FakeFileUtils.qml"},
    {"guiController", "FakeGuiController.qml"},
    {"menuController", "FakeMenuController.qml"},
    {"toolbarHandler", "FakeToolbarHandler.qml"},
    {"guiLogsController", "FakeRecorder.qml"},
};

}  // namespace

void PublishFakeControllers(QQmlEngine* engine, const QString& fakesDir) {
    // The painted items the window's components use, as the start-up registers them.
    static const bool registered =
        (Kestrix::PDF::QML::QmlTypeRegistrar::GetInstance().RegisterAll(), true);
    (void)registered;
    for (const auto& fake : kFakes) {
        QQmlComponent component(engine, QDir(fakesDir).filePath(fake[1]));
        QObject* object = component.create();
        if (!object) qFatal("%s", qPrintable(component.errorString()));
        object->setObjectName(fake[0]);
        // A context property does not own its object; with the engine as parent, the fake lives
        // exactly as long as the engine.
        object->setParent(engine);
        engine->rootContext()->setContextProperty(fake[0], object);
    }
}

void LoadInterfaceResources() {
    Kestrix::PDF::QML::InitQmlResources();
    // installTranslator takes no ownership, so the application is made the parent; it must exist
    // before this call.
    auto* translator = new QTranslator(QCoreApplication::instance());
    if (!translator->load(Kestrix::PDF::QML::kEnglishTranslation))
        qFatal("English translation missing");
    QCoreApplication::installTranslator(translator);
}
