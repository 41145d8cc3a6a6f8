/*
 * Drives the application controller with a fake Getting Started helper, a recording
 * recent-documents store and a substitute desktop tool, and watches the signals it emits and the
 * settings it writes. A test usually prepares the fixture's members and the application's
 * settings, builds a controller from them with MakeController, attaches spies and then triggers an
 * action. The application object, the update presenter, the environment and the association file
 * are shared by all tests, so SetUp and TearDown put back what a test may have changed.
 */
#include <gtest/gtest.h>
#include <kestrix/AbstractRecentDocStore.h>
#include <kestrix/SettingsManager.h>
#include <kestrix/UpdateManager.h>

#include <QDir>
#include <QFile>
#include <QFileOpenEvent>
#include <QImage>
#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QSignalSpy>
#include <QTest>
#include <memory>
#include <optional>

#include "ApplicationController.h"
#include "FolvexApplication.h"
#include "GuiController.h"
#include "IGSHelper.h"
#include "MenuController.h"
#include "ModelController.h"
#include "RecordingTracker.h"
#include "SettingsController.h"
#include "ShellEnvironment.h"
#include "StartUp.h"
#include "statistics/StatisticsController.h"

using Kestrix::App::UpdateManager;
using Kestrix::PDF::ApplicationController;
using Kestrix::PDF::FolvexApplication;

namespace {

// The cast is unchecked, so the process must have created its application as a FolvexApplication
// before the first test runs.
FolvexApplication& App() {
    return *static_cast<FolvexApplication*>(qApp);
}

// The public fields choose the helper's answers. Tests share the object with the controller, so a
// field changed after construction still takes effect.
class FakeGettingStarted : public Kestrix::PDF::IGSHelper {
public:
    bool available = true;
    bool present = false;
    bool copyWorks = true;
    int copies = 0;
    bool IsGettingStartedAvailable() const override { return available; }
    Kestrix::ioPath GetFolderPath() const override { return "/gs/"; }
    Kestrix::ioPath GetPathToFile() const override { return "/gs/Getting Started.pdf"; }
    bool DoesFileExistsInDocuments() const override { return present; }
    void CopyGettingStartedToDocuments() override {
        // Counts attempts, including failing ones; with copyWorks off the file stays missing
        // afterwards.
        ++copies;
        present = copyWorks;
    }
};

// Logs the calls it receives and stores nothing: FilesCount stays 0 whatever was added. It keeps
// the preview callback, so a test can ask for previews as a store would.
class CountingRecentStore : public Kestrix::PDF::AbstractRecentDocStore {
public:
    int clears = 0;
    QStringList added, removed;
    PreviewRequest preview;
    void SetImageGetCallback(const PreviewRequest& callback) override { preview = callback; }
    // The preview the store is given for a path, once it came.
    std::optional<QImage> PreviewOf(const QString& path) const {
        // Shared with the callback, so an answer arriving after the 30 second limit still writes
        // to live memory. An empty optional means no answer came, which differs from an answer
        // with a null image.
        const auto delivered = std::make_shared<std::optional<QImage>>();
        preview(path, [delivered](const QImage& image) { *delivered = image; });
        static_cast<void>(QTest::qWaitFor([&] { return delivered->has_value(); }, 30000));
        return *delivered;
    }
    void Add(const QString& path) override { added << path; }
    void Remove(const QString& path) override { removed << path; }
    void Clear() override { ++clears; }
    size_t FilesCount() const override { return 0; }
    size_t Limit() const override { return 12; }
    QString GetPreviewPath(int) const override { return {}; }
    QString GetDocumentPath(int) const override { return {}; }
};

// Each test gets fresh stores, no desktop entry, no association and a working desktop tool.
class ApplicationControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The counter is static and SetUp is also called by table tests for each row, so every
        // call gets unused store names: ShellGeneral1, then ShellGeneral2 and so on.
        static int run = 0;
        const QString suffix = QString::number(++run);
        App().SetSettingsManager(
            std::make_shared<Kestrix::App::SettingsManager>("ShellGeneral" + suffix, "Kestrix"));
        App().SetProductSettingsManager(
            std::make_shared<Kestrix::App::SettingsManager>("ShellProduct" + suffix, "Kestrix"));
        SetDesktopEntryInstalled(false);
        // A test may have left either a folder or a file at this path; the first call removes a
        // folder, the second a file.
        QDir(AssociationFile()).removeRecursively();
        QFile::remove(AssociationFile());
        // Selects how the substitute desktop tool behaves; single rows switch it to "fail" or
        // "noop".
        qputenv("FAKE_XDG_MIME", "write");
        // The language belongs to the application object, so a choice made by an earlier test
        // would still be in force.
        App().GetLookAndFeel()->SetLocale("en_US");
    }
    // Presenters capture locals of their test by reference, and UpdateManager keeps them beyond
    // it, so none may stay installed.
    void TearDown() override { UpdateManager::SetPresenter({}); }

    // Reads the fixture's members and the application's current stores at the time of the call. A
    // test that replaces m_statistics or repeats SetUp has to do so before building the
    // controller.
    std::unique_ptr<ApplicationController> MakeController(
        const std::shared_ptr<Kestrix::PDF::AbstractRecentDocStore>& recentStore = nullptr) {
        return std::make_unique<ApplicationController>(m_statistics, m_gettingStarted, nullptr,
                                                       recentStore, App().GetLookAndFeel(),
                                                       App().GetProductSettingsManager(), &App());
    }

    static QString AssociationFile() { return TestEnvironment().configHome + "/mimeapps.list"; }

    static void SetDesktopEntryInstalled(bool installed) {
        const QString entry = TestEnvironment().dataHome + "/applications/folvex.desktop";
        if (!installed) {
            QFile::remove(entry);
            return;
        }
        QDir().mkpath(TestEnvironment().dataHome + "/applications");
        // Opening for writing creates an empty file, and the temporary closes it at once; the
        // tests need the entry to exist, not to have content.
        QFile(entry).open(QIODevice::WriteOnly);
    }

    std::shared_ptr<FakeGettingStarted> m_gettingStarted = std::make_shared<FakeGettingStarted>();
    std::shared_ptr<Kestrix::PDF::Statistics::StatisticsController> m_statistics =
        std::make_shared<Kestrix::PDF::Statistics::StatisticsController>();
};

TEST_F(ApplicationControllerTest, DocumentModelSignalsAndConsentReachTheStatistics) {
    namespace Statistics = Kestrix::PDF::Statistics;
    // Passed on to the statistics controller below, which m_statistics holds until the test is
    // over, so the plain pointer stays usable for reading the calls.
    auto* recorder = new RecordingTracker;
    m_statistics = std::make_shared<Statistics::StatisticsController>(
        Kestrix::Tracking::ApplicationTrackerPtr(recorder));
    const auto controller = MakeController();
    auto* model = controller->GetModelController();
    // Emitted directly on the model, so no document has to be open, printed or saved.
    emit model->TrackPrint(false, "MENU");
    emit model->TrackError(Statistics::ErrorType::OpenDocumentsLimit);
    emit model->TrackDocumentSaved(Statistics::SaveType::SaveAs, true);
    emit model->TrackOpenGettingStarted();
    controller->GetSettingsController()->setSendStatistics(false);

    // The whole list is compared, so a missing, extra or reordered call fails too. Withdrawing
    // consent comes last and shows up as "Stop".
    EXPECT_EQ(recorder->calls, (std::vector<std::string>{"PRINT_DOC", "APP_ERROR", "DOC_SAVED",
                                                         "GS_OPENED", "Stop"}));
    EXPECT_EQ(recorder->events[0].parameters.at("RANGE"), "PAGES");
    EXPECT_EQ(recorder->events[1].parameters.at("ERROR_TYPE"), "NINE_TAB");
    EXPECT_EQ(recorder->events[2].parameters.at("TYPE_SAVE"), "SAVE_AS");
}

TEST_F(ApplicationControllerTest, ListsLanguagesByNativeName) {
    const auto controller = MakeController();
    EXPECT_EQ(controller->getLanguagesList(), (QStringList{"English", "Deutsch"}));
    // SetUp chose en_US, which belongs to the first entry.
    EXPECT_EQ(controller->getCurrentLocaleIndex(), 0);
}

TEST_F(ApplicationControllerTest, ChangingTheLanguageStoresItAndTellsQml) {
    const auto controller = MakeController();
    QSignalSpy changed(controller.get(), &ApplicationController::currentLocaleIndexChanged);
    struct Case {
        int index;
        const char* stored;
        int notifications;
    };
    // With two languages, -1 and 2 are out of range: nothing is stored and nothing is announced.
    // The spy counts across all rows, so the totals run 0, 0, 1, 2, 3; choosing index 1 a second
    // time notifies again although the value is the same.
    for (const Case& c : {Case{-1, "", 0}, Case{2, "", 0}, Case{1, "de_DE", 1}, Case{1, "de_DE", 2},
                          Case{0, "en_US", 3}}) {
        // Goes through the property by name, the way a QML binding writes it, which also covers
        // its declaration.
        controller->setProperty("currentLocaleIndex", c.index);
        EXPECT_EQ(App().GetProductSettingsManager()->GetString("locale", ""), c.stored) << c.index;
        EXPECT_EQ(changed.count(), c.notifications) << c.index;
    }
    // The stored setting is not enough: the look and feel and the customization manager each have
    // to take over the new locale.
    controller->setCurrentLocaleIndex(1);
    EXPECT_EQ(App().GetLookAndFeel()->GetCurrentLocale(), "de_DE");
    EXPECT_EQ(App().GetCustomizationManager()->GetLocale(), "de_DE");
    EXPECT_EQ(controller->getCurrentLocaleIndex(), 1);
}

TEST_F(ApplicationControllerTest, SilentUpdateChecksFollowTheSetting) {
    struct Case {
        const char* name;
        int stored;  // -1: never stored
        bool silent;
        bool checks;
    };
    // An absent setting counts as on. Switching it off stops only the silent checks, while a
    // request from the menu goes through either way.
    const std::vector<Case> cases = {
        {"absent, automatic", -1, true, true},      {"on, automatic", 1, true, true},
        {"off, automatic", 0, true, false},         {"off, from the menu", 0, false, true},
        {"absent, from the menu", -1, false, true},
    };
    for (const Case& c : cases) {
        // Repeated for each row to get an empty store; otherwise the last row, which expects no
        // stored value, would find the 0 of the row before.
        SetUp();
        if (c.stored >= 0) App().GetProductSettingsManager()->SetBool("autoUpdate", c.stored == 1);
        std::vector<bool> checks;
        // Installed before the controller is built, so a check started during construction would
        // be counted as well.
        UpdateManager::SetPresenter([&](QWidget*, bool silent) { checks.push_back(silent); });
        const auto controller = MakeController();
        controller->checkForUpdates(c.silent);
        // Has to be an ASSERT, because front() below needs an element.
        ASSERT_EQ(checks.size(), c.checks ? 1u : 0u) << c.name;
        if (c.checks) EXPECT_EQ(checks.front(), c.silent) << c.name;
    }
}

TEST_F(ApplicationControllerTest, FrameworkAutoUpdateRequestRunsASilentCheck) {
    int silentChecks = 0;
    // Adding the flag counts 1 for a silent check and 0 for any other, so a check that shows
    // itself would leave the sum at 0. No setting is stored, which permits automatic checks.
    UpdateManager::SetPresenter([&](QWidget*, bool silent) { silentChecks += silent; });
    const auto controller = MakeController();
    emit App().AutoUpdateCheckRequested();
    EXPECT_EQ(silentChecks, 1);
}

TEST_F(ApplicationControllerTest, GettingStartedIsCopiedWhenMissingThenOpened) {
    struct Case {
        const char* name;
        bool available, present, copyWorks;
        bool opened;
        int copies;
    };
    // The last column counts copy attempts. In the last row one attempt is made, the file stays
    // missing, and so neither an opening nor a recent entry may follow.
    const std::vector<Case> cases = {
        {"unavailable", false, false, true, false, 0},
        {"present", true, true, true, true, 0},
        {"missing, copied", true, false, true, true, 1},
        {"missing, copy fails", true, false, false, false, 1},
    };
    for (const Case& c : cases) {
        *m_gettingStarted = FakeGettingStarted();
        // The fake was reset by assignment, not replaced, so its copy count starts at 0 for each
        // row while the pointer stays the same.
        m_gettingStarted->available = c.available;
        m_gettingStarted->present = c.present;
        m_gettingStarted->copyWorks = c.copyWorks;
        const auto controller = MakeController();
        QSignalSpy opens(controller.get(), &ApplicationController::documentOpenRequested);
        QSignalSpy recents(controller.get(), &ApplicationController::recentEntryRequested);
        EXPECT_EQ(controller->showGettingStarted(), c.opened) << c.name;
        EXPECT_EQ(m_gettingStarted->copies, c.copies) << c.name;
        ASSERT_EQ(opens.count(), c.opened ? 1 : 0) << c.name;
        if (c.opened)
            EXPECT_EQ(opens.at(0).at(0).toMap().value("url").toUrl(),
                      QUrl::fromLocalFile("/gs/Getting Started.pdf"));
        // Runs after the copy count was checked, so what it does to the helper does not enter that
        // number. The spy on recent entries covers both calls, and one entry in total is expected
        // where the document opened.
        controller->HandleFirstStart();
        EXPECT_EQ(recents.count(), c.opened ? 1 : 0) << c.name;
    }
}

TEST_F(ApplicationControllerTest, DefaultAppRegistrationReportsFailureToTheUser) {
    struct Case {
        const char* name;
        bool desktopEntry;
        const char* tool;
        bool fileWritable;
        bool result;
        int errors;
    };
    // Without a desktop entry the call returns false but raises no error dialog. A failing tool is
    // made up for by writing the association file. A tool that reports success while changing
    // nothing still counts as a failure, so the outcome is judged by the association itself.
    const std::vector<Case> cases = {
        {"unsupported", false, "write", true, false, 0},
        {"desktop tool works", true, "write", true, true, 0},
        {"tool fails, file written", true, "fail", true, true, 0},
        {"tool fails, file cannot be written", true, "fail", false, false, 1},
        {"tool claims success but nothing changed", true, "noop", true, false, 1},
    };
    for (const Case& c : cases) {
        // Also clears the association left by the row before; with it in place, the "noop" row
        // could pass for a registered application.
        SetUp();
        SetDesktopEntryInstalled(c.desktopEntry);
        qputenv("FAKE_XDG_MIME", c.tool);
        // A folder at this path cannot be opened as a file for writing. The next SetUp removes it
        // again.
        if (!c.fileWritable) QDir().mkpath(AssociationFile());  // a folder in its place
        const auto controller = MakeController();
        QSignalSpy errors(controller.get(), &ApplicationController::errorDialogRequested);
        EXPECT_EQ(controller->setDefaultApp(), c.result) << c.name;
        EXPECT_EQ(errors.count(), c.errors) << c.name;
        if (c.errors) EXPECT_EQ(errors.at(0).at(0).toString(), "Can't set Folvex as default app!");
    }
}

// The open-with flag only ever turns on, so the prompt rows and the file-open road share one
// test, in the order a run sees them.
TEST_F(ApplicationControllerTest, CommandLineFileReachesTheRegistryAndSuppressesThePrompt) {
    SetDesktopEntryInstalled(true);
    // Simulates one start with a new controller and returns how often it asked to show the default
    // application dialog.
    auto prompts = [this] {
        const auto controller = MakeController();
        QSignalSpy prompt(controller.get(), &ApplicationController::showDefaultAppDialog);
        controller->OnApplicationStarted();
        return prompt.count();
    };
    // Once the flag is on, no prompt appears for the rest of the process, and the first row below
    // could not pass.
    ASSERT_FALSE(App().IsOpenWithUsed());
    EXPECT_EQ(prompts(), 1) << "nothing blocks the prompt";
    // From here one obstacle at a time is put up and taken away again, so each 0 has a single
    // cause.
    App().GetSettingsManager()->SetBool("hideRestoreAssociationDialog", true);
    EXPECT_EQ(prompts(), 0) << "hidden by the user";
    App().GetSettingsManager()->SetBool("hideRestoreAssociationDialog", false);
    SetDesktopEntryInstalled(false);
    EXPECT_EQ(prompts(), 0) << "no desktop entry";
    SetDesktopEntryInstalled(true);
    ASSERT_TRUE(MakeController()->setDefaultApp());
    EXPECT_EQ(prompts(), 0) << "already the default";
    // Removes the association, so that the last prompt check of this test can get its 0 only from
    // the open-with flag.
    QFile::remove(AssociationFile());

    const QString pdf = TestEnvironment().home + "/handed over.pdf";
    QFile(pdf).open(QIODevice::WriteOnly);
    // Sent before a callback is installed: such an event must not count as a file opened with the
    // application, or the prompt would be suppressed for nothing.
    QFileOpenEvent unhandled(pdf);
    QCoreApplication::sendEvent(&App(), &unhandled);
    EXPECT_FALSE(App().IsOpenWithUsed()) << "no callback yet";

    const auto controller = MakeController();
    // The callback refers to the local controller while the application outlives it, so it is
    // cleared right after the event.
    App().SetOpenFileCallback(
        [&](const QString& path) { controller->OpenFileFromContextMenu(path); });
    QSignalSpy shows(controller.get(), &ApplicationController::showApplicationWindow);
    QSignalSpy opens(controller.get(), &ApplicationController::documentOpenRequested);
    // Only the first argument after the program name is taken; the third one here is dropped.
    const QString file = Kestrix::PDF::CommandLineFile({"folvex", pdf, "ignored.pdf"});
    ASSERT_EQ(file, pdf);
    QFileOpenEvent event(file);
    QCoreApplication::sendEvent(&App(), &event);
    App().SetOpenFileCallback({});
    // One event leads to exactly one request to show the window and one to open the document.
    EXPECT_EQ(shows.count(), 1);
    ASSERT_EQ(opens.count(), 1);
    const QVariantMap parameters = opens.at(0).at(0).toMap();
    EXPECT_EQ(parameters.value("url").toUrl(), QUrl::fromLocalFile(pdf));
    EXPECT_EQ(parameters.value("method").toString(), "CONTEXT");
    EXPECT_TRUE(App().IsOpenWithUsed());
    EXPECT_EQ(prompts(), 0) << "a file came with the start";
}

// Whatever a path names goes to the opening, which tells why it does not open; options do not.
TEST_F(ApplicationControllerTest, CommandLinePathsAreMadeAbsoluteAndOptionsIgnored) {
    const QString home = TestEnvironment().home;
    // A missing, empty or option argument gives an empty string. Folders and files that do not
    // exist pass through unchanged, and a relative name is resolved against the current directory:
    // started in /tmp, "none.pdf" would become /tmp/none.pdf.
    const std::vector<std::pair<QStringList, QString>> cases = {
        {{"folvex"}, ""},
        {{"folvex", ""}, ""},
        {{"folvex", "--help"}, ""},
        {{"folvex", home}, home},
        {{"folvex", home + "/none.pdf"}, home + "/none.pdf"},
        {{"folvex", "none.pdf"}, QDir::current().absoluteFilePath("none.pdf")},
    };
    for (const auto& [arguments, expected] : cases)
        EXPECT_EQ(Kestrix::PDF::CommandLineFile(arguments), expected)
            << arguments.join(' ').toStdString();
}

TEST_F(ApplicationControllerTest, PublishesItselfAndTheSettingsToQml) {
    const auto controller = MakeController();
    // Declared after the controller, so it is destroyed first and its context does not outlast the
    // objects published to it.
    QQmlApplicationEngine engine;
    controller->AttachToQmlEngine(&engine);
    EXPECT_EQ(engine.rootContext()->contextProperty("applicationController").value<QObject*>(),
              controller.get());
    EXPECT_EQ(engine.rootContext()->contextProperty("settingsController").value<QObject*>(),
              static_cast<QObject*>(controller->GetSettingsController().get()));
    EXPECT_EQ(engine.rootContext()->contextProperty("statisticsController").value<QObject*>(),
              static_cast<QObject*>(m_statistics.get()));
}

// The requests of the menus, the start page and the platform's Quit reach the controller's
// receivers through the published GUI objects.
TEST_F(ApplicationControllerTest, GuiRequestsReachTheirReceivers) {
    const auto store = std::make_shared<CountingRecentStore>();
    const auto controller = MakeController(store);
    QQmlApplicationEngine engine;
    controller->AttachToQmlEngine(&engine);
    QQmlContext* context = engine.rootContext();
    // A property that is absent or of another type makes qobject_cast return null, and the ASSERTs
    // below stop the test before it is used.
    auto* gui = qobject_cast<Kestrix::PDF::GuiController*>(
        context->contextProperty("guiController").value<QObject*>());
    auto* menu = qobject_cast<Kestrix::PDF::MenuController*>(
        context->contextProperty("menuController").value<QObject*>());
    ASSERT_NE(gui, nullptr);
    ASSERT_NE(menu, nullptr);
    EXPECT_NE(context->contextProperty("toolbarHandler").value<QObject*>(), nullptr);

    gui->clearRecentClicked();
    EXPECT_EQ(store->clears, 1);

    QSignalSpy locale(controller.get(), &ApplicationController::currentLocaleIndexChanged);
    menu->SetLocale(1);
    EXPECT_EQ(locale.count(), 1);
    EXPECT_EQ(App().GetLookAndFeel()->GetCurrentLocale(), "de_DE");

    // Turned off on purpose, to show that the menu's request does not depend on it.
    App().GetProductSettingsManager()->SetBool("autoUpdate", false);
    std::vector<bool> checks;
    UpdateManager::SetPresenter([&](QWidget*, bool silent) { checks.push_back(silent); });
    menu->OnCheckForUpdatesClicked();
    EXPECT_EQ(checks, std::vector<bool>{false}) << "asked for, so it checks despite the setting";

    // The file now counts as present, so opening needs no copy.
    m_gettingStarted->present = true;
    QSignalSpy opens(controller.get(), &ApplicationController::documentOpenRequested);
    menu->onOpenGettingStarted();
    EXPECT_EQ(opens.count(), 1);

    // The application's close request is expected to come out as the menu controller's quit
    // signal, the same one QML can listen to.
    QSignalSpy quit(menu, &Kestrix::PDF::MenuController::handleQuitClicked);
    emit App().TryToCloseMainWindow();
    EXPECT_EQ(quit.count(), 1);
}

// The registry's recent-list requests reach the store through the published recent files.
TEST_F(ApplicationControllerTest, RegistryRecentRequestsReachTheStore) {
    const auto store = std::make_shared<CountingRecentStore>();
    auto controller = MakeController(store);
    QQmlApplicationEngine engine;
    controller->AttachToQmlEngine(&engine);
    QObject* published =
        engine.rootContext()->contextProperty("recentFilesModel").value<QObject*>();
    ASSERT_NE(published, nullptr);
    EXPECT_TRUE(published->property("recentFilesEmpty").toBool());

    // The entry is made from the path alone; no such file has to exist.
    controller->GetModelController()->CreateRecentEntry("/docs/first.pdf");
    EXPECT_EQ(store->added, QStringList{"/docs/first.pdf"});
    const QString missing = TestEnvironment().home + "/gone.pdf";
    // Opening fails because the file does not exist, and that failure is what takes the path off
    // the list.
    controller->GetModelController()->openDocument({{"url", QUrl::fromLocalFile(missing)}});
    EXPECT_EQ(store->removed, QStringList{missing}) << "a missing file leaves the list";

    // The callback must have reached the store by now; calling an empty one in PreviewOf would
    // throw.
    ASSERT_TRUE(store->preview);
    // A file without a preview is still answered, with a null image, so the store is not left
    // waiting.
    const std::optional<QImage> ofMissing = store->PreviewOf(missing);
    ASSERT_TRUE(ofMissing.has_value());
    EXPECT_TRUE(ofMissing->isNull());
    // The test still holds the store and, with it, the callback. A preview asked for after the
    // controller is gone must therefore get a null image without reaching into the destroyed
    // objects.
    controller.reset();
    const std::optional<QImage> afterShell = store->PreviewOf("/docs/first.pdf");
    ASSERT_TRUE(afterShell.has_value()) << "answered at once once the shell is gone";
    EXPECT_TRUE(afterShell->isNull());
}

}  // namespace
