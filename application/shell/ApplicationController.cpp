/*
 * Builds the settings, GUI, recent-files and document controllers, connects their signals and
 * routes application-wide requests between them. The constructor fixes the wiring: requests to
 * open a document or add a recent entry go to ModelController, whose own recent-list signals go on
 * to RecentFilesController. AttachToQmlEngine then publishes the objects and creates the
 * customization proxy, so it has to run before OnApplicationStarted if the proxy is to update the
 * main window. The application object is optional, and its pointer is tested before each use.
 */
#include "ApplicationController.h"

#include <GeneralApplicationSettings.h>
#include <Languages.h>
#include <SettingsController.h>
#include <glog/logging.h>
#include <kestrix/AbstractRecentDocStore.h>
#include <kestrix/DefaultAppInstaller.h>
#include <kestrix/PlatformUtil.h>
#include <kestrix/ResourcesFolder.h>
#include <kestrix/UpdateManager.h>
#include <statistics/ConvertationStatisticsController.h>
#include <statistics/StatisticsController.h>

#include <QImage>
#include <QPointer>
#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QUrl>

#include "CustomizationManagerProxyToQML.h"
#include "FileUtils.h"
#include "FolvexApplication.h"
#include "GuiController.h"
#include "GuiLogsController.h"
#include "IGSHelper.h"
#include "ModelController.h"
#include "RecentFilesController.h"
#include "SignatureWindow.h"

namespace Kestrix::PDF {

namespace {
// Treats the path's bytes as UTF-8. Going through fromLocalFile rather than parsing a URL string
// keeps characters such as '#' in a file name part of the path.
QUrl localFileUrl(const ioPath& path) {
    return QUrl::fromLocalFile(QString::fromUtf8(path.c_str()));
}
}  // namespace

ApplicationController::ApplicationController(
    const std::shared_ptr<Statistics::StatisticsController>& statistics,
    const std::shared_ptr<IGSHelper>& gettingStarted,
    const std::shared_ptr<ResourceHelper>& resources,
    const std::shared_ptr<AbstractRecentDocStore>& recentStore,
    const std::shared_ptr<App::ILookAndFeelManager>& lookAndFeel,
    const std::shared_ptr<App::ISettingsManager>& productStore, FolvexApplication* application)
    : QObject(nullptr),
      m_application(application),
      m_installer(DefaultApp::CreateDefaultAppInstaller()),
      m_settings(std::make_shared<Settings::SettingsController>()),
      m_guiController(
          new GuiController(application ? application->GetLinksManager() : nullptr, lookAndFeel,
                            application ? application->GetCustomizationManager() : nullptr, this)),
      m_recentFiles(new RecentFilesController(recentStore, this)),
      m_statistics(statistics),
      m_gettingStarted(gettingStarted),
      m_resources(resources),
      m_customization(application ? application->GetCustomizationManager() : nullptr),
      m_lookAndFeel(lookAndFeel),
      m_productStore(productStore) {
    // Later code dereferences these two without a check, so a null ends construction here. The
    // children already made in the initializer list are then deleted by the QObject base.
    if (!m_lookAndFeel || !m_productStore)
        throw std::logic_error("NotNull can not initialized by null");
    // Both lists grow in step, so one index names the same language in each: the position picked
    // from getLanguagesList() is the one setCurrentLocaleIndex looks up in m_localeCodes. Sorting
    // or filtering one list alone would select the wrong language.
    for (const std::string& code : m_lookAndFeel->GetAvailableLocales()) {
        m_localeCodes.push_back(code);
        m_languageNames << QString::fromStdString(Core::LanguageDisplayName(code));
    }
    if (application)
        connect(application, &App::Application::AutoUpdateCheckRequested, this,
                &ApplicationController::OnAutoUpdateCheckRequested);
    // Has to come first: the three calls below connect to m_modelController or hand out callbacks
    // that use it.
    createModelController(application);
    givePreviewsToRecentStore(recentStore.get());
    connectGuiController(application);
    connectStatistics();
}

void ApplicationController::createModelController(FolvexApplication* application) {
    // Made before ModelController, which takes it as a constructor argument. Without a statistics
    // controller it gets a null tracker.
    m_convertStatistics = std::make_shared<Convertation::ConvertationStatisticsController>(
        m_statistics ? m_statistics->GetTracker() : nullptr);
    // The window callbacks are kept and run later, so they hold a QPointer: once the application
    // object is destroyed they answer null, which WindowServices allows for the dialog parent.
    const QPointer<FolvexApplication> app(application);
    WindowServices windows{
        [app]() -> QWidget* { return app ? app->GetMainWindow() : nullptr; },
        [app]() -> UI::SignatureDialog* { return app ? app->GetAddSignatureDialog() : nullptr; }};
    m_modelController = new ModelController(std::move(windows), m_settings, m_convertStatistics,
                                            m_resources, m_gettingStarted, m_statistics, this);
    connect(this, &ApplicationController::documentOpenRequested, m_modelController,
            &ModelController::openDocument);
    connect(this, &ApplicationController::recentEntryRequested, m_modelController,
            &ModelController::CreateRecentEntry);
    // Recent entries make a round trip: recentEntryRequested goes to the model controller, and the
    // list changes only when that controller emits addToRecent.
    connect(m_modelController, &ModelController::addToRecent, m_recentFiles,
            &RecentFilesController::AddRecentFile);
    connect(m_modelController, &ModelController::removeRecent, m_recentFiles,
            &RecentFilesController::RemoveFromRecent);
}

// The store may outlive this object, so the callback asks the registry only while it exists.
void ApplicationController::givePreviewsToRecentStore(AbstractRecentDocStore* store) {
    if (!store) return;
    const QPointer<ApplicationController> self(this);
    store->SetImageGetCallback(
        [self](const QString& path, AbstractRecentDocStore::PreviewDelivery deliver) {
            // The delivery callback is answered on both paths, with an empty image once this
            // object is gone, so a requester is not left waiting for a preview.
            if (self)
                self->m_modelController->RequestDocumentPreview(path, std::move(deliver));
            else
                deliver(QImage());
        });
}

void ApplicationController::connectGuiController(FolvexApplication* application) {
    connect(m_guiController, &GuiController::ChangeContentZoomRequest, m_modelController,
            &ModelController::ChangeContentZoomRequested);
    connect(m_guiController, &GuiController::ClearRecentClicked, m_recentFiles,
            &RecentFilesController::ClearRecentFiles);
    connect(m_guiController, &GuiController::LocaleChanged, this,
            &ApplicationController::setCurrentLocaleIndex);
    // A check started from the interface is not silent, so it runs even when automatic updates are
    // switched off.
    connect(m_guiController, &GuiController::CheckForUpdates, this,
            [this] { checkForUpdates(false); });
    connect(m_guiController, &GuiController::OpenGettingsStarted, this,
            &ApplicationController::showGettingStarted);
    if (application)
        connect(application, &FolvexApplication::TryToCloseMainWindow, m_guiController,
                &GuiController::HandleQuitClicked);
}

void ApplicationController::connectStatistics() {
    // The lambdas capture this local shared pointer by value, so each connection keeps the
    // statistics controller alive. With `this` as context object, the connections end when the
    // controller is destroyed. Without statistics nothing is connected, and the tracking signals
    // have no receiver here.
    const auto statistics = m_statistics;
    if (!statistics) return;
    connect(m_modelController, &ModelController::TrackOpenGettingStarted, this,
            [statistics] { statistics->TrackOpenGettingStarted(); });
    connect(m_modelController, &ModelController::TrackDocumentSaved, this,
            [statistics](Statistics::SaveType type, bool success) {
                statistics->TrackDocSaved(type, success);
            });
    connect(m_modelController, &ModelController::TrackError, this,
            [statistics](Statistics::ErrorType error) { statistics->TrackAppError(error); });
    connect(m_modelController, &ModelController::TrackPrint, this,
            [statistics](bool allPages, const QString& source) {
                using Range = Statistics::PrintParams::Range;
                statistics->TrackPrintDoc(
                    Statistics::PrintParams(allPages ? Range::AllPages : Range::PageRange), source);
            });
    connect(m_settings.get(), &Settings::SettingsController::sendStatisticsChanged, this,
            [statistics](bool granted) { statistics->OnConsentChanged(granted); });
}

// Defined here, where the installer's full type is included, because unique_ptr needs it to delete
// the object. The members are released before the QObject base deletes the child controllers, so a
// child's destructor must not call back into this class.
ApplicationController::~ApplicationController() = default;

std::shared_ptr<Settings::SettingsController> ApplicationController::GetSettingsController() const {
    return m_settings;
}

// Context properties do not transfer ownership: the settings and statistics objects stay with
// their shared pointers. The two helpers created here are children of this object, so another call
// would add a second pair that lives until the controller is destroyed.
void ApplicationController::AttachToQmlEngine(QQmlApplicationEngine* engine) {
    QQmlContext* context = engine->rootContext();
    context->setContextProperty("applicationController", this);
    context->setContextProperty("settingsController", m_settings.get());
    context->setContextProperty("statisticsController", m_statistics.get());
    context->setContextProperty("convertationStatisticsController", m_convertStatistics.get());
    context->setContextProperty("fileUtils", new Util::FileUtils(this));
    context->setContextProperty("guiLogsController", new QML::GuiLogsController(this));
    m_modelController->AttachToQmlEngine(engine);
    m_guiController->AttachToQmlContext(context);
    m_recentFiles->AttachToQmlEngine(engine);
    publishCustomization(engine);
}

void ApplicationController::publishCustomization(QQmlApplicationEngine* engine) {
    // The actions capture a copy of the shared pointer instead of `this`, which keeps the
    // customization manager alive for as long as the proxy holds them. Without a manager, applying
    // does nothing and the product name is empty.
    const auto customization = m_customization;
    QML::CustomizationActions actions{
        [customization](QObject* target) {
            if (customization) customization->ApplyCustomization(target);
        },
        [customization] {
            return customization ? customization->GetProductNameWithOrgVersioned() : std::string();
        }};
    const ioPath iniFile = App::GetPathToResources() / FolvexApplication::kCustomizationFileName;
    m_customizationProxy = new QML::CustomizationManagerProxyToQML(
        QString::fromStdString(iniFile.string()), std::move(actions), engine, this);
    engine->rootContext()->setContextProperty("customizationManager", m_customizationProxy);
}

// Compares whole codes: if the list holds "en" and "de", a current locale of "de" gives 1, while
// "de_DE" matches nothing and gives -1.
int ApplicationController::getCurrentLocaleIndex() const {
    const std::string current = m_lookAndFeel->GetCurrentLocale();
    for (size_t i = 0; i < m_localeCodes.size(); ++i)
        if (m_localeCodes[i] == current) return static_cast<int>(i);
    return -1;
}

void ApplicationController::setCurrentLocaleIndex(int index) {
    // Also drops the -1 that getCurrentLocaleIndex reports for an unlisted locale. With two
    // languages, 0 and 1 pass and 2 is ignored without a signal.
    if (index < 0 || index >= static_cast<int>(m_localeCodes.size())) return;
    const std::string& code = m_localeCodes[static_cast<size_t>(index)];
    m_lookAndFeel->SetLocale(code);
    if (m_customization) m_customization->SetLocale(code);
    m_productStore->SetString(App::ILookAndFeelManager::locale, code);
    // Emitted last, so that listeners reading the property again do so after the locale has been
    // applied and stored. Selecting the current language again emits it too.
    emit currentLocaleIndexChanged(index);
}

void ApplicationController::setQmlWindow() {
    if (m_application) m_application->SetMainWindowFromQml();
}

// Makes sure a copy exists in the user's documents before its path is handed on. `caller` only
// labels the log entry.
bool ApplicationController::ensureGettingStartedCopy(const char* caller) {
    if (!m_gettingStarted || !m_gettingStarted->IsGettingStartedAvailable()) return false;
    if (!m_gettingStarted->DoesFileExistsInDocuments()) {
        m_gettingStarted->CopyGettingStartedToDocuments();
        // The copy call returns nothing and the default helper merely logs its failures, so
        // looking for the file again is the only way to learn whether it worked.
        if (!m_gettingStarted->DoesFileExistsInDocuments()) {
            LOG(ERROR) << caller << ": Getting started file doesn't exists but must be";
            return false;
        }
    }
    return true;
}

// True means that the request to open was sent, not that the document opened; that outcome stays
// with the model controller.
bool ApplicationController::showGettingStarted() {
    if (!ensureGettingStartedCopy("bool Kestrix::PDF::ApplicationController::showGettingStarted()"))
        return false;
    emit documentOpenRequested({{"url", localFileUrl(m_gettingStarted->GetPathToFile())}});
    return true;
}

// Puts the document on the recent list without opening it, unlike showGettingStarted.
void ApplicationController::HandleFirstStart() {
    if (!ensureGettingStartedCopy("void Kestrix::PDF::ApplicationController::HandleFirstStart()"))
        return;
    emit recentEntryRequested(QString::fromUtf8(m_gettingStarted->GetPathToFile().c_str()));
}

void ApplicationController::OpenFileFromContextMenu(QString path) {
    // The window is asked for before the document, so that directly connected receivers handle
    // them in that order.
    emit showApplicationWindow();
    emit documentOpenRequested({{"url", QUrl::fromLocalFile(path)}, {"method", "CONTEXT"}});
    VLOG(30) << "Document open by context menu";
}

void ApplicationController::checkForUpdates(bool silent) {
    const bool autoUpdate = m_productStore->GetBool(App::ISettingsManager::KEY_AUTOUPDATE,
                                                    App::ISettingsManager::DEFAULT_AUTOUPDATE);
    // The stored setting restrains only silent checks: with it off, checkForUpdates(true) returns
    // here while checkForUpdates(false) goes on.
    if (!autoUpdate && silent) return;
    App::UpdateManager::CheckForUpdates(Kestrix::Util::SpontaneousDialog::GetMainWindow(), silent,
                                        {}, {});
}

void ApplicationController::OnAutoUpdateCheckRequested() {
    checkForUpdates(true);
}

void ApplicationController::OnApplicationStarted() {
    // The proxy exists only after AttachToQmlEngine; called earlier, this step is skipped and only
    // the default-application check runs.
    if (m_customizationProxy && m_application)
        m_customizationProxy->updateControls(FolvexApplication::kQmlMainWindowName);
    OnCheckDefaultApp();
}

void ApplicationController::OnCheckDefaultApp() {
    if (shouldOfferDefaultApp()) emit showDefaultAppDialog();
}

bool ApplicationController::shouldOfferDefaultApp() const {
    const bool hidden = m_settings->getGeneralApplicationSettings()->getHideSetDefaultAppDialog();
    const bool openedWith = m_application && m_application->IsOpenWithUsed();
    // The offer needs all four conditions. IsDefault is asked last, and only where the installer
    // is supported; without an application object, the start counts as a normal one.
    return !hidden && !openedWith && m_installer->IsSupported() && !m_installer->IsDefault();
}

bool ApplicationController::setDefaultApp() const {
    if (!m_installer->IsSupported()) return false;
    // The association file is tried only if the desktop tool fails. CompleteRegistration runs
    // after either success, and its failure leads to the same error dialog as two failed attempts.
    // An unsupported platform returns false above without a dialog.
    const bool registered =
        m_installer->RegisterWithDesktopTool() || m_installer->RegisterInAssociationFile();
    if (registered && m_installer->CompleteRegistration()) return true;
    emit errorDialogRequested(tr("Can't set Folvex as default app!"));
    return false;
}

void ApplicationController::hideDefaultAppDialog(bool hide) {
    m_settings->getGeneralApplicationSettings()->setHideSetDefaultAppDialog(hide);
}

void ApplicationController::handleClosingProgram() {
    if (m_application) m_application->TryToQuit();
}

}  // namespace Kestrix::PDF
