#pragma once

#include <QObject>
#include <QString>
#include <list>
#include <memory>
#include <optional>

#include "statistics/EventParams.h"
#include "statistics/GeneralEvents.h"
#include "statistics/StatisticsTypes.h"
#include "tracking/IStatisticProvider.h"

namespace Kestrix::App {
class Application;
class ISettingsManager;
class ICustomizationManager;
}  // namespace Kestrix::App

namespace Kestrix::PDF {
class ICrashTracker;
}

namespace Kestrix::PDF::Statistics {

// What the start-up sequence reads; taken from the application object in the program.
struct StartUpServices {
    std::shared_ptr<App::ISettingsManager> productStore;
    std::shared_ptr<App::ICustomizationManager> customization;
    std::shared_ptr<ICrashTracker> crashTracker;
    GeneralEvents generalEvents;
    bool firstLaunch = false;
};

// Owns the process's usage tracker, starts it when the user consents, sends the start, crash
// and exit events and lends the tracker to event providers. Without a tracker every Track*
// operation does nothing. The tracker is fixed at construction, so the editing events may be
// sent from the engine worker without a lock.
class StatisticsController : public QObject {
    Q_OBJECT
public:
    StatisticsController(App::Application* application,
                         const std::shared_ptr<App::ISettingsManager>& productStore,
                         const std::shared_ptr<App::ICustomizationManager>& customization,
                         const std::shared_ptr<ICrashTracker>& crashTracker,
                         QObject* parent = nullptr);
    // Takes the tracker from the tracker factory and runs the start-up sequence.
    explicit StatisticsController(StartUpServices services, QObject* parent = nullptr);
    // Over a given tracker, without start-up events.
    explicit StatisticsController(Tracking::ApplicationTrackerPtr tracker = {},
                                  QObject* parent = nullptr);
    ~StatisticsController() override;

    // Hands the provider the tracker held now (possibly none) and records it.
    void AttachStatisticProvider(const std::shared_ptr<IStatisticProvider>& provider);
    Tracking::ApplicationTrackerPtr GetTracker() const;

    // A withdrawn consent stops recording at once; a new one waits for the next start.
    void OnConsentChanged(bool granted);

    void TrackFirstStart();
    void TrackEveryStart();
    void TrackCrashedSessions();
    void TrackAppExit();

    void TrackAppError(ErrorType error);
    void TrackDocSaved(SaveType type, bool success);
    void TrackOpenGettingStarted();
    void TrackPrintDoc(const PrintParams& params, const QString& source);
    // `fontChoice` is "CUSTOM" when the user picked the font, "DEFAULT" otherwise.
    void TrackAddText(const QString& fontChoice);
    void TrackApplyText(const QString& fontChoice);
    void TrackApplyImage();
    void TrackCopyText(const CopyParams& params);
    void TrackCopyImage(const CopyParams& params);
    void TrackMergeDocs(const MergeDocsParams& params);

    Q_INVOKABLE void trackCreateNewFile(const QString& method);
    Q_INVOKABLE void trackPageAction(const QString& actionType, const QString& actionFrom,
                                     const QString& additionalParams = QString());
    // The texts below are parsed into their records first; a text outside the expected values
    // is logged and sends nothing.
    Q_INVOKABLE void trackCopyText(const QString& source);
    Q_INVOKABLE void trackCopyImage(const QString& source);
    Q_INVOKABLE void trackMergeDocs(const QString& addingMethods, const QString& formats,
                                    bool wasShuffled);
    Q_INVOKABLE void trackAddImage(const QString& source);
    Q_INVOKABLE void trackShowSearch(const QString& source);
    Q_INVOKABLE void trackSearchRequest(int size);
    Q_INVOKABLE void trackOpenMergeWindow(const QString& source);
    Q_INVOKABLE void trackSaveClicked(const QString& source);
    Q_INVOKABLE void trackFitTo(const QString& source, const QString& type);
    Q_INVOKABLE void trackHomepageLinkClicked();
    Q_INVOKABLE void trackNewTabOpened();
    Q_INVOKABLE void trackMenuClicked(const QString& menuTypeID, const QString& menuMode);
    Q_INVOKABLE void trackChangePage();
    Q_INVOKABLE void trackFullscreenOpened(const QString& source);
    Q_INVOKABLE void trackTurnPage(const QString& type);
    Q_INVOKABLE void trackOpenProtectedFileNotification(const QString& source);

private:
    void initializeApplicationTracker();
    void trackEvent(const char* name, const Tracking::IApplicationTracker::Parameters& params);
    void trackSource(const char* name, const QString& source);

    std::shared_ptr<App::ISettingsManager> m_productStore;
    std::shared_ptr<App::ICustomizationManager> m_customization;
    std::shared_ptr<ICrashTracker> m_crashTracker;
    Tracking::ApplicationTrackerPtr m_tracker;
    std::optional<GeneralEvents> m_generalEvents;
    std::list<std::weak_ptr<IStatisticProvider>> m_providers;
};

}  // namespace Kestrix::PDF::Statistics
