/*
 * Builds the process's shared objects in dependency order, then relays between the hidden main
 * window and the QML window the user sees. The constructor sets up the customization first, next
 * the settings stores named by it, and then the look and feel, which reads its locale from a
 * store. Once the QML window exists, SetMainWindowFromQml ties the two windows: geometry flows
 * from the QML window to the hidden one, while the title and close requests flow the other way.
 */
#include "FolvexApplication.h"

#include <glog/logging.h>
#include <kestrix/CrashSender.h>
#include <kestrix/CustomizationManager.h>
#include <kestrix/LookAndFeelManager.h>
#include <kestrix/ResourcesFolder.h>
#include <kestrix/SettingsManager.h>

#include <QFileOpenEvent>
#include <QWindow>

#include "MainWindow.h"
#include "SignatureWindow.h"

namespace Kestrix::PDF {

namespace {
const QString ORGANISATION = QStringLiteral("Kestrix");

const std::vector<std::string> TRANSLATION_MODULES = {
    "Application",  "AppHelpers",   "AppCore",     "MailPrompt", "AboutPanel", "WidgetDialogs",
    "MediaWidgets", "PlatformUtil", "UpdateProbe", "Folvex",     "qt"};
}  // namespace

FolvexApplication::FolvexApplication(int& argc, char** argv)
    : App::Application(argc, argv), m_mainWindow(new UI::MainWindow()) {
    // The hidden window ignores its close event and emits AboutToClose instead, so closing is a
    // request that the QML side answers. Qt's automatic quit would end the program without waiting
    // for that answer.
    setQuitOnLastWindowClosed(false);
    SetMainWindow(m_mainWindow);
    auto customization =
        std::make_shared<App::CustomizationManager>(ioPath(kCustomizationFileName));
    SetCustomizationManager(customization, true);
    Tracking::InitializeCrashSender(customization);
    SetSplash(App::CreateSplash());
    // Must follow SetCustomizationManager, because the store names are read back through
    // GetCustomizationManager, and must precede InitializeLookAndFeelManager, which reads and
    // writes the locale in the product store.
    InitializeSettingsManagers();
    InitializeLookAndFeelManager();
    m_mainWindow->SetCustomizationManager(customization);
    // The QML window keeps its own geometry settings beside the program's stores.
    setOrganizationName(QStringLiteral("Kestrix"));
    // Name and version are joined without a separator. Default-constructed QSettings objects
    // derive their location from the organization and application names, so a change to either
    // starts them on an empty set of values.
    setApplicationName(QString::fromStdString(customization->GetApplicationName()) +
                       QString::number(customization->GetVersionNumber()));
    // Signal to signal: the geometry the hidden window reports on closing is re-emitted as
    // SaveWindowSettings. MainWindowSettings looks that signal up by its signature text, so
    // renaming it or changing its parameters would still compile but stop the geometry from being
    // stored.
    connect(m_mainWindow, &UI::MainWindow::SaveCurrentSettings, this,
            &FolvexApplication::SaveWindowSettings);
    connect(this, &FolvexApplication::SetCurrentDocumentTitle, m_mainWindow,
            &UI::MainWindow::SetCurrentDocumentTitle);
}

UI::SignatureWindow* FolvexApplication::GetAddSignatureDialog() const {
    return new UI::SignatureWindow(m_mainWindow);
}

FolvexApplication::~FolvexApplication() {
    // The statistics reference is dropped while the main window still exists; the controller
    // itself lives on if another holder shares it.
    m_statistics.reset();
    delete m_mainWindow;
}

void FolvexApplication::InitializeSettingsManagers() {
    LOG(INFO) << "Initializing settings manager";
    const auto customization = GetCustomizationManager();
    SetSettingsManager(std::make_shared<App::SettingsManager>(
        QString::fromStdString(customization->GetSettingsName()), ORGANISATION));
    const std::string productName = customization->GetProductSettingsName();
    if (!productName.empty())
        // It may hold the key of the conversion service.
        SetProductSettingsManager(std::make_shared<App::SettingsManager>(
            QString::fromStdString(productName), ORGANISATION,
            App::SettingsManager::FileAccess::OwnerOnly));
    SetMailSettingsManager(std::make_shared<App::SettingsManager>(
        QString::fromStdString(App::ISettingsManager::NAME_EMAIL_SETTINGS), ORGANISATION));
}

void FolvexApplication::InitializeLookAndFeelManager() {
    LOG(INFO) << "Initializing LAF manager";
    auto lookAndFeel = std::make_shared<App::LookAndFeelManager>(
        App::GetPathToResources(), "ThemeName", TRANSLATION_MODULES,
        std::vector<std::string>{"languages"});
    SetLookAndFeel(lookAndFeel);
    const auto store = GetProductSettingsManager();
    const std::string saved =
        store->GetString(App::ILookAndFeelManager::locale, App::ILookAndFeelManager::localeUnknown);
    // Without a stored choice, Apply receives localeUnknown. The locale read back afterwards, not
    // the saved one, is passed to the customization and stored, so the next start begins from the
    // locale that was really in effect.
    lookAndFeel->Apply(saved, "Default");
    const std::string current = lookAndFeel->GetCurrentLocale();
    GetCustomizationManager()->SetLocale(current);
    store->SetString(App::ILookAndFeelManager::locale, current);
    setStyleSheet(QString::fromStdString(lookAndFeel->GetStyleSheet()));
}

void FolvexApplication::SetOpenFileCallback(const OpenFileCallback& callback) {
    m_openFileCallback = callback;
}

bool FolvexApplication::event(QEvent* event) {
    // A file-open event that arrives before SetOpenFileCallback goes only to the base class and
    // leaves m_openWithUsed false. The type check is what makes the cast to QFileOpenEvent valid.
    if (event->type() == QEvent::FileOpen && m_openFileCallback) {
        // Set before the callback runs, so code called from it already sees IsOpenWithUsed()
        // return true.
        m_openWithUsed = true;
        m_openFileCallback(static_cast<QFileOpenEvent*>(event)->file());
        VLOG(30) << "Attempt to open file from context menu";
    }
    return App::Application::event(event);
}

void FolvexApplication::OnStart() {
    App::Application::OnStart();
}

void FolvexApplication::SetMainWindowFromQml() {
    QWindow* qmlWindow = nullptr;
    for (QWindow* window : allWindows()) {
        if (window->objectName() == kQmlMainWindowName) {
            qmlWindow = window;
            break;
        }
    }
    // Without a matching window the earlier ties stay in place, so a call made too early changes
    // nothing and can be repeated later.
    if (!qmlWindow) return;
    // Tying again replaces the earlier ties, so no relay ever runs twice.
    for (const QMetaObject::Connection& tie : m_qmlWindowTies) disconnect(tie);
    m_qmlWindowTies.clear();
    UI::MainWindow* hidden = m_mainWindow;
    // The change signals report only later moves and resizes, so the starting geometry has to be
    // copied once by hand.
    hidden->setGeometry(qmlWindow->geometry());
    hidden->SetTiedWindow(qmlWindow);
    // Each geometry relay replaces one value and keeps the hidden window's other three. With the
    // hidden window at (100, 50) sized 800x600, xChanged(120) gives (120, 50) at 800x600. The
    // handles are kept so that the next call can undo these ties. The title relay uses the QML
    // window as its context, so Qt drops it when that window is destroyed.
    m_qmlWindowTies = {
        connect(hidden, &UI::MainWindow::AboutToClose, this,
                &FolvexApplication::TryToCloseMainWindow),
        connect(hidden, &QWidget::windowTitleChanged, qmlWindow,
                [qmlWindow](const QString& title) { qmlWindow->setTitle(title); }),
        connect(qmlWindow, &QWindow::xChanged, this,
                [hidden](int x) {
                    hidden->setGeometry(x, hidden->y(), hidden->width(), hidden->height());
                }),
        connect(qmlWindow, &QWindow::yChanged, this,
                [hidden](int y) {
                    hidden->setGeometry(hidden->x(), y, hidden->width(), hidden->height());
                }),
        connect(qmlWindow, &QWindow::widthChanged, this,
                [hidden](int width) {
                    hidden->setGeometry(hidden->x(), hidden->y(), width, hidden->height());
                }),
        connect(qmlWindow, &QWindow::heightChanged, this,
                [hidden](int height) {
                    hidden->setGeometry(hidden->x(), hidden->y(), hidden->width(), height);
                }),
    };
    // windowTitleChanged fires only on a change, so the title already composed is copied here.
    qmlWindow->setTitle(hidden->windowTitle());
}

void FolvexApplication::SetStatisticsController(
    std::shared_ptr<Statistics::StatisticsController> controller) {
    m_statistics = std::move(controller);
}

std::shared_ptr<Statistics::StatisticsController> FolvexApplication::GetStatisticsController()
    const {
    return m_statistics;
}

}  // namespace Kestrix::PDF
