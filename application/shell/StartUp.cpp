#include "StartUp.h"

#include <glog/logging.h>
#include <kestrix/Diagnostics.h>
#include <kestrix/LocalizationQML.h>
#include <kestrix/PlatformUtil.h>
#include <kestrix/ResourceHelper.h>

#include <QFileInfo>
#include <QFileOpenEvent>
#include <QOpenGLContext>
#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QQuickWindow>

#include "ApplicationController.h"
#include "FolvexApplication.h"
#include "QmlTypeRegistrar.h"

namespace Kestrix::PDF {

QString CommandLineFile(const QStringList& arguments) {
    if (arguments.size() < 2) return {};
    const QFileInfo file(arguments.at(1));
    return file.isFile() && file.exists() ? file.filePath() : QString();
}

namespace {
// Without OpenGL (virtual displays, remote sessions) Qt Quick aborts; draw in software instead.
void chooseSceneGraphBackend() {
    if (qEnvironmentVariableIsSet("QT_QUICK_BACKEND")) return;
    QOpenGLContext probe;
    if (probe.create()) return;
    LOG(INFO) << "No OpenGL available; the interface is drawn in software";
    QQuickWindow::setSceneGraphBackend(QSGRendererInterface::Software);
}
}  // namespace

int RunApplication(int& argc, char** argv) {
    FolvexApplication app(argc, argv);
    Logging::SetLogBufLevel(-1);

    QML::QmlTypeRegistrar::GetInstance().SetDefaultUri("kestrix.folvex");
    QML::QmlTypeRegistrar::GetInstance().RegisterAll();

    App::LocalizationQML localization(app.GetLookAndFeel());
    auto resources = std::make_shared<ResourceHelper>(app.GetLookAndFeel());
    std::shared_ptr<IGSHelper> gettingStarted;

    ApplicationController controller(gettingStarted, resources, app.GetLookAndFeel(),
                                     app.GetProductSettingsManager(), &app);
    gettingStarted.reset();
    QObject::connect(&app, &App::Application::ApplicationStarted, &controller,
                     &ApplicationController::OnApplicationStarted);
    QObject::connect(&controller, &ApplicationController::setCurrentDocumentTitle, &app,
                     &FolvexApplication::SetCurrentDocumentTitle);

    chooseSceneGraphBackend();
    QQmlApplicationEngine engine;
    engine.rootContext()->setContextProperty("localizationController", &localization);
    controller.AttachToQmlEngine(&engine);
    app.SetOpenFileCallback(
        [&controller](const QString& path) { controller.OpenFileFromContextMenu(path); });
    engine.load(QUrl(QStringLiteral("qrc:/components/main.qml")));

    Util::StyledPalette palette;
    if (!app.IsStarted()) app.Start();
    if (app.IsFirstLaunch()) controller.HandleFirstStart();

    const QString file = CommandLineFile(QCoreApplication::arguments());
    if (!file.isEmpty()) {
        QFileOpenEvent event(file);
        QCoreApplication::sendEvent(&app, &event);
    }
    const int exitCode = app.exec();
    // Files open-events are only delivered while the composition root exists.
    app.SetOpenFileCallback({});
    return exitCode;
}

}  // namespace Kestrix::PDF
