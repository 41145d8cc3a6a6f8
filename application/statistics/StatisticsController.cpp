/*
 * Sends the program's usage events to one tracker. Construction from the application's services
 * obtains the tracker, starts it if the user agreed, and reports the start and any crashed
 * sessions; from then on the event methods turn their arguments into named text parameters. Every
 * event of this class passes through trackEvent, which drops it when there is no tracker. The
 * methods that take interface text for copying and merging check it through parseRecord before
 * handing a record to their upper-case namesake.
 */
#include "statistics/StatisticsController.h"

#include <glog/logging.h>
#include <kestrix/Application.h>
#include <kestrix/ICustomizationManager.h>
#include <kestrix/ISettingsManager.h>
#include <tracking/ApplicationTrackerFactory.h>

#include <QCoreApplication>
#include <stdexcept>

#include "ICrashTracker.h"
#include "statistics/YesNo.h"

namespace Kestrix::PDF::Statistics {

namespace {
using Parameters = Tracking::IApplicationTracker::Parameters;

// Index = the enum's number; anything outside is sent as an empty value.
template <typename Enum, size_t N>
std::string nameOf(Enum value, const char* const (&names)[N]) {
    // A negative value wraps to a huge index, so the one comparison catches both ends. With
    // kErrorNames, 2 gives "ADD_UNSUPPORTED_FILE" and 5 gives an empty text.
    const auto index = static_cast<size_t>(value);
    return index < N ? names[index] : std::string();
}

// Keep the order in step with the enum: inserting a name in the middle renames each value after it
// in the sent events.
const char* const kErrorNames[] = {"RECENT", "OPEN_UNSUPPORTED_FILE", "ADD_UNSUPPORTED_FILE",
                                   "NINE_TAB", "OTHER_ERROR"};
const char* const kSaveNames[] = {"SAVE", "SAVE_AS", "ONE_TAB", "ALL_TABS"};

// Builds a record from interface text; nullopt (after logging) when the text is not expected.
template <typename Record, typename... Texts>
std::optional<Record> parseRecord(const char* operation, const Texts&... texts) {
    // The records throw std::invalid_argument, which derives from std::logic_error. Catching it
    // here keeps an unexpected word from the interface from travelling up as an exception into the
    // calling code; the event is simply not sent.
    try {
        return Record(texts...);
    } catch (const std::logic_error& error) {
        LOG(ERROR) << operation << ": " << error.what();
        return std::nullopt;
    }
}
}  // namespace

// Reads what it needs from the application once and delegates. The application must not be null,
// but the other services may be.
StatisticsController::StatisticsController(
    App::Application* application, const std::shared_ptr<App::ISettingsManager>& productStore,
    const std::shared_ptr<App::ICustomizationManager>& customization,
    const std::shared_ptr<ICrashTracker>& crashTracker, QObject* parent)
    : StatisticsController(StartUpServices{productStore, customization, crashTracker,
                                           GeneralEvents(application->GetSettingsManager(),
                                                         application->GetLookAndFeel()),
                                           application->IsFirstLaunch()},
                           parent) {}

StatisticsController::StatisticsController(StartUpServices services, QObject* parent)
    : QObject(parent),
      m_productStore(std::move(services.productStore)),
      m_customization(std::move(services.customization)),
      m_crashTracker(std::move(services.crashTracker)),
      m_generalEvents(std::move(services.generalEvents)) {
    // The tracker comes first, since the start and crash events below are dropped while m_tracker
    // is null. Exactly one of the two start methods is called.
    initializeApplicationTracker();
    if (services.firstLaunch)
        TrackFirstStart();
    else
        TrackEveryStart();
    TrackCrashedSessions();
    // A direct connection runs TrackAppExit inside aboutToQuit itself; a queued one would wait for
    // an event loop that is already ending.
    if (auto* application = QCoreApplication::instance())
        connect(application, &QCoreApplication::aboutToQuit, this,
                &StatisticsController::TrackAppExit, Qt::DirectConnection);
}

// Takes a ready tracker and does nothing else: no consent check, no start or crash events, and no
// APP_EXIT on quitting.
StatisticsController::StatisticsController(Tracking::ApplicationTrackerPtr tracker, QObject* parent)
    : QObject(parent), m_tracker(std::move(tracker)) {}

StatisticsController::~StatisticsController() {
    if (m_tracker) m_tracker->StopTracking();
    m_tracker.reset();
}

void StatisticsController::initializeApplicationTracker() {
    m_tracker = Tracking::ApplicationTrackerFactory::GetApplicationTracker();
    if (!m_tracker) return;
    // Without a product store there is no consent. m_tracker stays set even when consent is
    // missing, so a non-null tracker does not prove that StartTracking was called.
    const bool consent =
        m_productStore && m_productStore->GetBool(App::ISettingsManager::KEY_STATISTICS,
                                                  App::ISettingsManager::DEFAULT_STATISTICS);
    if (!consent) return;
    m_tracker->StartTracking(m_customization ? m_customization->GetTrackerConfiguration() : "",
                             m_customization ? m_customization->GetVersionValue() : "", "", "");
    // The session id is attached once as a common parameter, which is why no event method here
    // adds it.
    m_tracker->SetCommonParameters(
        {{"SID", m_crashTracker ? m_crashTracker->SessionId() : std::string()}});
}

void StatisticsController::AttachStatisticProvider(
    const std::shared_ptr<IStatisticProvider>& provider) {
    // A null provider is a programming error and throws, whereas a null tracker is passed on as it
    // is.
    if (!provider) throw std::logic_error("NotNull can not initialized by null");
    provider->SetTracker(m_tracker);
    m_providers.push_front(provider);
}

Tracking::ApplicationTrackerPtr StatisticsController::GetTracker() const {
    return m_tracker;
}

void StatisticsController::OnConsentChanged(bool granted) {
    // Only a withdrawal acts. A grant starts nothing here, as StartTracking is called only during
    // construction, where the stored setting is read.
    if (granted || !m_tracker) return;
    LOG(INFO) << "Usage statistics stopped: the user withdrew consent";
    m_tracker->StopTracking();
}

void StatisticsController::TrackFirstStart() {
    // Tested here as well as in trackEvent so that the system information is not gathered for
    // nothing.
    if (!m_tracker || !m_generalEvents) return;
    Parameters params;
    m_generalEvents->GetSystemInfo(params);
    trackEvent("APP_FIRST_START", params);
}

void StatisticsController::TrackEveryStart() {
    if (!m_tracker || !m_generalEvents) return;
    Parameters params;
    m_generalEvents->GetEveryStart(params);
    trackEvent("APP_EVERY_START", params);
}

void StatisticsController::TrackCrashedSessions() {
    if (!m_tracker || !m_generalEvents || !m_crashTracker) return;
    const auto sessions = m_crashTracker->GetCrashedSessions();
    if (sessions.empty()) return;
    Parameters systemInfo;  // read once: it walks /proc
    m_generalEvents->GetSystemInfo(systemInfo);
    for (const std::string& session : sessions) {
        // A fresh copy for each session, so two crashes give two APP_FAILED events that differ
        // only in CRASHED_SESSION_ID. The system values are those of the present run, not of the
        // crashed one.
        Parameters params = systemInfo;
        params["CRASHED_SESSION_ID"] = session;
        trackEvent("APP_FAILED", params);
    }
}

void StatisticsController::TrackAppExit() {
    trackEvent("APP_EXIT", {});
}

void StatisticsController::TrackAppError(ErrorType error) {
    trackEvent("APP_ERROR", {{"ERROR_TYPE", nameOf(error, kErrorNames)}});
}

void StatisticsController::TrackDocSaved(SaveType type, bool success) {
    trackEvent("DOC_SAVED", {{"TYPE_SAVE", nameOf(type, kSaveNames)}, {"SUCCESS", YesNo(success)}});
}

void StatisticsController::TrackOpenGettingStarted() {
    trackEvent("GS_OPENED", {});
}

void StatisticsController::TrackPrintDoc(const PrintParams& params, const QString& source) {
    // The arguments are built before trackEvent looks at the tracker, so GetRange can throw for a
    // range outside its enum even when nothing would be sent.
    trackEvent("PRINT_DOC", {{"RANGE", params.GetRange()}, {"SOURCE", source.toStdString()}});
}

void StatisticsController::TrackAddText(const QString& fontChoice) {
    trackEvent("ADD_TEXT", {{"FONT", fontChoice.toStdString()}});
}

void StatisticsController::TrackApplyText(const QString& fontChoice) {
    trackEvent("APPLY_TEXT", {{"FONT", fontChoice.toStdString()}});
}

void StatisticsController::TrackApplyImage() {
    trackEvent("APPLY_IMAGE", {});
}

void StatisticsController::TrackCopyText(const CopyParams& params) {
    trackEvent("COPY_TEXT", {{"SOURCE", params.GetSource()}});
}

void StatisticsController::TrackCopyImage(const CopyParams& params) {
    trackEvent("COPY_IMAGE", {{"SOURCE", params.GetSource()}});
}

void StatisticsController::TrackMergeDocs(const MergeDocsParams& params) {
    trackEvent("DOCS_MERGED", {{"ADDING_METHOD_DRAG", params.GetAddingMethodDrag()},
                               {"ADDING_METHOD_BROWSE", params.GetAddingMethodBrowse()},
                               {"FORMAT_PDF", params.GetFormatPdf()},
                               {"FORMAT_PNG", params.GetFormatPng()},
                               {"FORMAT_JPG", params.GetFormatJpg()},
                               {"FORMAT_BMP", params.GetFormatBmp()},
                               {"SHUFFLE", params.GetShuffle()}});
}

void StatisticsController::trackCreateNewFile(const QString& method) {
    trackSource("CREATED_NEW_FILE", method);
}

// Operation and format go out in upper case, the method as given. For "convert_to" with "jpeg" the
// event has OPERATION "CONVERT_TO" and DST_FORMAT "JPG"; for other operations additionalParams is
// ignored.
void StatisticsController::trackPageAction(const QString& actionType, const QString& actionFrom,
                                           const QString& additionalParams) {
    const QString operation = actionType.toUpper();
    Parameters params{{"OPERATION", operation.toStdString()}, {"METHOD", actionFrom.toStdString()}};
    if (operation == QLatin1String("CONVERT_TO")) {
        const QString format = additionalParams.toUpper();
        params["DST_FORMAT"] = format == QLatin1String("JPEG") ? "JPG" : format.toStdString();
    }
    trackEvent("PAGES_ACTIONS", params);
}

void StatisticsController::trackCopyText(const QString& source) {
    // "hotkey" is sent as "HOTKEY"; a word other than "ContextMenu" or "Hotkey" is logged and no
    // event follows.
    if (const auto params = parseRecord<CopyParams>("trackCopyText", source.toStdString()))
        TrackCopyText(*params);
}

void StatisticsController::trackCopyImage(const QString& source) {
    if (const auto params = parseRecord<CopyParams>("trackCopyImage", source.toStdString()))
        TrackCopyImage(*params);
}

void StatisticsController::trackMergeDocs(const QString& addingMethods, const QString& formats,
                                          bool wasShuffled) {
    // One unknown word in either list discards the whole event, not just that word: "PDF, tiff"
    // sends nothing.
    if (const auto params = parseRecord<MergeDocsParams>(
            "trackMergeDocs", addingMethods.toStdString(), formats.toStdString(), wasShuffled))
        TrackMergeDocs(*params);
}

void StatisticsController::trackAddImage(const QString& source) {
    trackSource("ADD_IMAGE", source);
}

void StatisticsController::trackShowSearch(const QString& source) {
    trackSource("SEARCH_SHOWED", source);
}

void StatisticsController::trackSearchRequest(int size) {
    trackEvent("SEARCH_REQUEST", {{"SIZE", std::to_string(size)}});
}

void StatisticsController::trackOpenMergeWindow(const QString& source) {
    trackSource("MERGE_OPENED", source);
}

void StatisticsController::trackSaveClicked(const QString& source) {
    trackSource("SAVE_CLICKED", source);
}

void StatisticsController::trackFitTo(const QString& source, const QString& type) {
    trackEvent("FIT_TO", {{"SOURCE", source.toStdString()}, {"TYPE", type.toStdString()}});
}

void StatisticsController::trackHomepageLinkClicked() {
    trackEvent("SP_LINK_CLICKED", {});
}

void StatisticsController::trackNewTabOpened() {
    trackEvent("NEW_TAB_OPENED", {});
}

void StatisticsController::trackMenuClicked(const QString& menuTypeID, const QString& menuMode) {
    trackEvent("MENU_CLICKED",
               {{"CLICK_MENU_ITEM", menuTypeID.toStdString()}, {"MODE", menuMode.toStdString()}});
}

void StatisticsController::trackChangePage() {
    trackEvent("CHANGE_PAGE", {});
}

void StatisticsController::trackFullscreenOpened(const QString& source) {
    trackSource("FULLSCREEN_OPENED", source);
}

void StatisticsController::trackTurnPage(const QString& type) {
    trackEvent("TURN_PAGE", {{"TYPE", type.toStdString()}});
}

void StatisticsController::trackOpenProtectedFileNotification(const QString& source) {
    trackSource("NOTIFICATION_PROTECTED_FILE", source);
}

// For events whose single parameter is SOURCE; the text goes out as given, without the check that
// trackCopyText makes.
void StatisticsController::trackSource(const char* name, const QString& source) {
    trackEvent(name, {{"SOURCE", source.toStdString()}});
}

void StatisticsController::trackEvent(const char* name, const Parameters& params) {
    // This null test is what lets the event methods above go without one.
    if (m_tracker) m_tracker->TrackEvent(name, params);
}

}  // namespace Kestrix::PDF::Statistics
