/*
 * Gives QML and the C++ shell one object that holds the application-wide controllers and passes
 * requests on to them. Controllers kept as raw pointers are QObject children, while the services
 * handed to the constructor are shared, and several of them may be null. The constructor does all
 * the signal wiring; AttachToQmlEngine then makes the object visible to QML, and
 * OnApplicationStarted belongs after that. The language list, the index property and its setter
 * rely on one common order of languages.
 */
#pragma once

#include <kestrix/ILookAndFeelManager.h>
#include <kestrix/ISettingsManager.h>

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariantMap>
#include <memory>
#include <string>
#include <vector>

class QQmlApplicationEngine;

namespace Kestrix::App {
class ICustomizationManager;
}

namespace Kestrix::PDF {

class AbstractRecentDocStore;
class FolvexApplication;
class GuiController;
class IGSHelper;
class ModelController;
class RecentFilesController;
class ResourceHelper;
namespace DefaultApp {
class IDefaultAppInstaller;
}
namespace Settings {
class SettingsController;
}
namespace Statistics {
class StatisticsController;
}
namespace Convertation {
class ConvertationStatisticsController;
}
namespace QML {
class CustomizationManagerProxyToQML;
}

// The composition root: creates and wires the controllers, publishes them to QML and carries
// the application-wide operations (language, getting started, updates, default application,
// files handed over by the system, quitting). Documents are opened by the document registry,
// which it creates as its child.
class ApplicationController : public QObject {
    Q_OBJECT
    Q_PROPERTY(int currentLocaleIndex READ getCurrentLocaleIndex WRITE setCurrentLocaleIndex NOTIFY
                   currentLocaleIndexChanged)
public:
    // Throws std::logic_error if `lookAndFeel` or `productStore` is null. This class checks
    // `statistics`, `gettingStarted`, `recentStore` and `application` before calling into them,
    // and the features that depend on a null one are left out.
    ApplicationController(const std::shared_ptr<Statistics::StatisticsController>& statistics,
                          const std::shared_ptr<IGSHelper>& gettingStarted,
                          const std::shared_ptr<ResourceHelper>& resources,
                          const std::shared_ptr<AbstractRecentDocStore>& recentStore,
                          const std::shared_ptr<App::ILookAndFeelManager>& lookAndFeel,
                          const std::shared_ptr<App::ISettingsManager>& productStore,
                          FolvexApplication* application);
    // Must stay out of line: IDefaultAppInstaller is only declared in this header, and destroying
    // its unique_ptr needs the complete type.
    ~ApplicationController() override;

    void AttachToQmlEngine(QQmlApplicationEngine* engine);
    void HandleFirstStart();
    void OpenFileFromContextMenu(QString path);
    std::shared_ptr<Settings::SettingsController> GetSettingsController() const;
    // Null when the controller was built without statistics.
    std::shared_ptr<Statistics::StatisticsController> GetStatisticsController() const {
        return m_statistics;
    }
    std::shared_ptr<ResourceHelper> GetResourceHelper() const { return m_resources; }
    std::shared_ptr<IGSHelper> GetGettingStartedHelper() const { return m_gettingStarted; }
    RecentFilesController* GetRecentFilesController() const { return m_recentFiles; }
    // Still owned by this object as its child; callers must not delete it or keep it longer.
    ModelController* GetModelController() const { return m_modelController; }

    // Position in getLanguagesList(), or -1 when the current locale is not among the available
    // ones.
    int getCurrentLocaleIndex() const;
    void setCurrentLocaleIndex(int index);

    Q_INVOKABLE void setQmlWindow();
    Q_INVOKABLE bool showGettingStarted();
    Q_INVOKABLE QStringList getLanguagesList() const { return m_languageNames; }
    Q_INVOKABLE void checkForUpdates(bool silent);
    // Counts as a request by the user, so the stored automatic-update setting does not suppress
    // it.
    Q_INVOKABLE void checkForUpdates() { checkForUpdates(false); }
    Q_INVOKABLE bool setDefaultApp() const;
    Q_INVOKABLE void hideDefaultAppDialog(bool hide);
    Q_INVOKABLE void handleClosingProgram();

public slots:
    void OnApplicationStarted();
    void OnAutoUpdateCheckRequested();
    void OnCheckDefaultApp();

signals:
    void currentLocaleIndexChanged(int index);
    void showStartPage();
    void showDefaultAppDialog();
    // Declared const so that setDefaultApp, a const method, can emit it.
    void errorDialogRequested(QString text) const;
    void showApplicationWindow();
    void setCurrentDocumentTitle(QString title);
    // For the document registry: open a document ({"url": file URL[, "method": "CONTEXT"]}).
    void documentOpenRequested(QVariantMap parameters);
    // For the document registry: put a document on the recent list.
    void recentEntryRequested(QString path);

private:
    void createModelController(FolvexApplication* application);
    void connectGuiController(FolvexApplication* application);
    void connectStatistics();
    void givePreviewsToRecentStore(AbstractRecentDocStore* store);
    void publishCustomization(QQmlApplicationEngine* engine);
    // Returns true only if the getting-started file is present afterwards, copying it first when
    // it is missing.
    bool ensureGettingStartedCopy(const char* caller);
    bool shouldOfferDefaultApp() const;

    // Null when none was given, and becomes null when the application object is destroyed, so test
    // it before each use.
    QPointer<FolvexApplication> m_application;
    std::unique_ptr<DefaultApp::IDefaultAppInstaller> m_installer;
    std::shared_ptr<Settings::SettingsController> m_settings;
    GuiController* m_guiController = nullptr;        // a QObject child
    RecentFilesController* m_recentFiles = nullptr;  // a QObject child; holds the recent store
    std::shared_ptr<Statistics::StatisticsController> m_statistics;
    std::shared_ptr<Convertation::ConvertationStatisticsController> m_convertStatistics;
    std::shared_ptr<IGSHelper> m_gettingStarted;
    std::shared_ptr<ResourceHelper> m_resources;
    // Display names in the same order and number as m_localeCodes; both are filled once, in the
    // constructor.
    QStringList m_languageNames;
    std::vector<std::string> m_localeCodes;
    // May be null, unlike the two managers below, which the constructor insists on.
    std::shared_ptr<App::ICustomizationManager> m_customization;
    std::shared_ptr<App::ILookAndFeelManager> m_lookAndFeel;
    std::shared_ptr<App::ISettingsManager> m_productStore;
    // Set in the constructor body, not the initializer list, so it is still null while the other
    // members are being initialized.
    ModelController* m_modelController = nullptr;                         // a QObject child
    // Null until AttachToQmlEngine has run.
    QML::CustomizationManagerProxyToQML* m_customizationProxy = nullptr;  // a QObject child
};

}  // namespace Kestrix::PDF
