#include "StartUp.h"

#include <glog/logging.h>
#include <kestrix/Diagnostics.h>
#include <kestrix/LocalizationQML.h>
#include <kestrix/PlatformUtil.h>
#include <kestrix/ResourceHelper.h>

#include <QFileInfo>
#include <QFileOpenEvent>
#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QTranslator>

#include "ApplicationController.h"
#include "FolvexApplication.h"
#include "GettingStartedWorker.h"
#include "LogStream.h"
#include "MainWindow.h"
#include "ProcessTuning.h"
#include "ProxyCrashTracker.h"
#include "QmlResources.h"
#include "QmlTypeRegistrar.h"
#include "SceneGraphBackend.h"
#include "TerminationSignals.h"
#include "model/EditStatistics.h"
#include "recentdocstore/SimpleFileManager.h"
#include "statistics/StatisticsController.h"

namespace Kestrix::PDF {

QString CommandLineFile(const QStringList& arguments) {
    if (arguments.size() < 2 || arguments.at(1).isEmpty()) return {};
    if (arguments.at(1).startsWith('-')) {
        LOG(WARNING) << "Not opened, an option: " << QStringView(arguments.at(1));
        return {};
    }
    // By its whole path: the recent list and the tabs of the next run outlive this folder.
    return QFileInfo(arguments.at(1)).absoluteFilePath();
}

namespace {
constexpr size_t RECENT_FILES_LIMIT = 12;

// Many interface texts are translation keys ("EditMenu"); their English texts sit under every
// locale. The locale's own translators are installed again on top, so they keep the first say.
void installEnglishTexts(FolvexApplication& app) {
    auto* english = new QTranslator(&app);
    if (!english->load(QString::fromLatin1(QML::kEnglishTranslation))) {
        LOG(WARNING) << "The English interface texts are missing";
        return;
    }
    QCoreApplication::installTranslator(english);
    const auto lookAndFeel = app.GetLookAndFeel();
    if (lookAndFeel) lookAndFeel->SetLocale(lookAndFeel->GetCurrentLocale());
}
}  // namespace

int RunApplication(int& argc, char** argv) {
    ApplyProcessTuning();
    FolvexApplication app(argc, argv);
    // A logout or Ctrl+C ends the program as a quit does, without prompts: the window geometry,
    // recent files and pages are written, and the session is not a crashed one.
    TerminationSignals termination;
    QObject::connect(&termination, &TerminationSignals::Received, &app, [&app](int signalNumber) {
        LOG(INFO) << "Signal " << signalNumber << " received; quitting";
        app.GetHiddenMainWindow()->ReportGeometry();
        app.TryToQuit();
    });
    Logging::SetLogBufLevel(-1);
    auto statistics = std::make_shared<Statistics::StatisticsController>(
        &app, app.GetProductSettingsManager(), app.GetCustomizationManager(),
        std::make_shared<ProxyCrashTracker>(&app));
    SetEditStatistics(statistics);

    QML::QmlTypeRegistrar::GetInstance().SetDefaultUri("kestrix.folvex");
    QML::QmlTypeRegistrar::GetInstance().RegisterAll();

    App::LocalizationQML localization(app.GetLookAndFeel());
    auto resources = std::make_shared<ResourceHelper>(app.GetLookAndFeel());
    std::shared_ptr<IGSHelper> gettingStarted =
        std::make_shared<Default::GettingStartedWorker>(resources);
    std::shared_ptr<AbstractRecentDocStore> recentStore =
        std::make_shared<SimpleFileManager>(app.GetSettingsManager(), RECENT_FILES_LIMIT);

    ApplicationController controller(statistics, gettingStarted, resources, recentStore,
                                     app.GetLookAndFeel(), app.GetProductSettingsManager(), &app);
    gettingStarted.reset();
    recentStore.reset();
    QObject::connect(&app, &App::Application::ApplicationStarted, &controller,
                     &ApplicationController::OnApplicationStarted);
    QObject::connect(&controller, &ApplicationController::setCurrentDocumentTitle, &app,
                     &FolvexApplication::SetCurrentDocumentTitle);

    ApplySceneGraphBackend();
    QQmlApplicationEngine engine;
    engine.rootContext()->setContextProperty("localizationController", &localization);
    controller.AttachToQmlEngine(&engine);
    app.SetOpenFileCallback(
        [&controller](const QString& path) { controller.OpenFileFromContextMenu(path); });
    QML::InitQmlResources();
    installEnglishTexts(app);

    Util::StyledPalette palette;
    if (!app.IsStarted()) app.Start();
    if (app.IsFirstLaunch()) controller.HandleFirstStart();

    // A file is handed over before the window is made: the engine reads it while the interface
    // loads, and the window, seeing the opening under way, makes no start page. Anything else
    // named (missing, a folder, a pipe) goes once the window is there to show why it does not
    // open.
    const QString named = CommandLineFile(QCoreApplication::arguments());
    const auto handOver = [&app](const QString& path) {
        QFileOpenEvent event(path);
        QCoreApplication::sendEvent(&app, &event);
    };
    const bool openingWithWindow = !named.isEmpty() && QFileInfo(named).isFile();
    if (openingWithWindow) handOver(named);
    engine.load(QUrl(QStringLiteral("qrc:/components/main.qml")));
    if (!named.isEmpty() && !openingWithWindow) handOver(named);
    // The window that the handed-over file brings forward exists only now.
    if (!named.isEmpty()) emit controller.showApplicationWindow();
    const int exitCode = app.exec();
    // Files open-events are only delivered while the composition root exists.
    app.SetOpenFileCallback({});
    return exitCode;
}

}  // namespace Kestrix::PDF
