/*
 * Exercises the one application object of the test process, which main.cpp builds before any test
 * runs and which is reached here through qApp. The tests share its hidden main window, so a title
 * or a tied window set by one test is still there for the next unless it is undone. Signals are
 * emitted on the application and their effect is read from the windows, or close events are sent
 * to the hidden window and the application's own signals are recorded.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTimer>
#include <memory>

#include "ConverterServices.h"
#include "FolvexApplication.h"
#include "MainWindow.h"
#include "SettingsController.h"
#include "SignatureWindow.h"

using Kestrix::PDF::FolvexApplication;
using Kestrix::PDF::UI::MainWindow;

namespace {

// The cast holds because main constructs a FolvexApplication and keeps it until the tests have
// ended.
FolvexApplication& App() {
    return *static_cast<FolvexApplication*>(qApp);
}

TEST(FolvexApplication, SetsUpStoresLanguageAndName) {
    EXPECT_NE(App().GetSettingsManager(), App().GetProductSettingsManager());
    ASSERT_TRUE(App().GetMailSettingsManager());
    // The default "absent" makes the comparison fail when no locale was stored at all.
    EXPECT_EQ(App().GetProductSettingsManager()->GetString("locale", "absent"),
              App().GetLookAndFeel()->GetCurrentLocale());
    EXPECT_EQ(App().GetCustomizationManager()->GetLocale(),
              App().GetLookAndFeel()->GetCurrentLocale());
    EXPECT_EQ(QCoreApplication::applicationName(), "Folvex7");
    EXPECT_FALSE(QGuiApplication::quitOnLastWindowClosed());
    EXPECT_EQ(App().GetMainWindow(), App().GetHiddenMainWindow());
}

TEST(FolvexApplication, EverySignatureRequestGetsAFreshModalDialogOfTheMainWindow) {
    // The caller owns each dialog although it also has a parent; a child deleted first leaves its
    // parent's list, so it is not deleted twice.
    std::unique_ptr<Kestrix::PDF::UI::SignatureWindow> first(App().GetAddSignatureDialog());
    std::unique_ptr<Kestrix::PDF::UI::SignatureWindow> second(App().GetAddSignatureDialog());
    ASSERT_TRUE(first && second);
    EXPECT_NE(first, second);
    EXPECT_EQ(first->parentWidget(), App().GetHiddenMainWindow());
    EXPECT_EQ(first->windowModality(), Qt::ApplicationModal);
    EXPECT_TRUE(first->windowFlags().testFlag(Qt::FramelessWindowHint));
}

TEST(FolvexApplication, WindowTitleNamesTheDocumentAndTheProduct) {
    MainWindow* hidden = App().GetHiddenMainWindow();
    emit App().SetCurrentDocumentTitle("a.pdf");
    // The suffix agrees with the organization, product name and version that main.cpp writes to
    // FolvexCustom.ini.
    EXPECT_EQ(hidden->windowTitle(), "a.pdf - Kestrix Folvex 7");
    emit App().SetCurrentDocumentTitle("");
    EXPECT_EQ(hidden->windowTitle(), "Kestrix Folvex 7");
    // A window built directly, without the application's customization, has no version in its
    // title.
    MainWindow uncustomized;
    uncustomized.SetCurrentDocumentTitle("a.pdf");
    EXPECT_EQ(uncustomized.windowTitle(), "Kestrix Folvex");
}

// The password question of conversions and merges is titled as every other box.
TEST(FolvexApplication, ThePasswordQuestionNamesTheProduct) {
    QString title;
    QTimer answer;
    // The question blocks until its dialog closes, so the timer is armed beforehand and fires
    // inside the dialog's own event loop. It repeats every 10 ms, so a tick that comes before the
    // dialog is up does no harm. Rejecting the dialog is what yields nullopt.
    QObject::connect(&answer, &QTimer::timeout, [&] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            title = dialog->windowTitle();
            dialog->reject();
        }
    });
    answer.start(10);
    EXPECT_EQ(Kestrix::PDF::Convertation::AskPasswordInDialog("a.pdf"), std::nullopt);
    EXPECT_EQ(title, "Kestrix Folvex 7");
}

class TiedQmlWindow : public ::testing::Test {
protected:
    void SetUp() override {
        // The call below takes no window as an argument, so the name and the geometry are in place
        // before it; the first test expects this geometry without moving the window.
        m_window.setObjectName("FolvexMainWindow");
        m_window.setGeometry(40, 50, 700, 600);
        App().SetMainWindowFromQml();
    }
    // Runs before m_window is destroyed, so the hidden window, which outlives the fixture, does
    // not keep a pointer to it.
    void TearDown() override { App().GetHiddenMainWindow()->SetTiedWindow(nullptr); }

    static bool CloseHidden() {
        // A new QCloseEvent starts out accepted, so a false result means that the handler refused
        // it. sendEvent returns after delivery, which lets the event live on the stack.
        QCloseEvent close;
        QCoreApplication::sendEvent(App().GetHiddenMainWindow(), &close);
        return close.isAccepted();
    }

    QQuickWindow m_window;
};

TEST_F(TiedQmlWindow, HiddenWindowMirrorsEachCoordinateAndGivesTheTitle) {
    MainWindow* hidden = App().GetHiddenMainWindow();
    EXPECT_EQ(hidden->geometry(), QRect(40, 50, 700, 600));
    // One value changes at a time, so the other three must be kept: moving x from 40 to 45 leaves
    // 50, 700 and 600 alone.
    m_window.setX(45);
    EXPECT_EQ(hidden->geometry(), QRect(45, 50, 700, 600));
    m_window.setWidth(720);
    EXPECT_EQ(hidden->geometry(), QRect(45, 50, 720, 600));
    m_window.setHeight(610);
    m_window.setY(55);
    EXPECT_EQ(hidden->geometry(), QRect(45, 55, 720, 610));
    emit App().SetCurrentDocumentTitle("b.pdf");
    EXPECT_EQ(m_window.title(), "b.pdf - Kestrix Folvex 7");
}

TEST_F(TiedQmlWindow, CloseRequestIsRelayedAndRefused) {
    QSignalSpy save(&App(), &FolvexApplication::SaveWindowSettings);
    QSignalSpy tryToClose(&App(), &FolvexApplication::TryToCloseMainWindow);
    EXPECT_FALSE(CloseHidden());
    ASSERT_EQ(save.count(), 1);
    // Argument 2 of the signal carries the width and argument 4 the maximized flag; a changed
    // signature has to be followed here.
    EXPECT_EQ(save.at(0).at(2).toInt(), 700);
    EXPECT_FALSE(save.at(0).at(4).toBool());
    EXPECT_EQ(tryToClose.count(), 1);
}

TEST_F(TiedQmlWindow, MaximizedStateComesFromTheQmlWindow) {
    m_window.showMaximized();
    // Ends the test here if the platform did not take over the maximized state, since the flag
    // below would then prove nothing.
    ASSERT_EQ(m_window.visibility(), QWindow::Maximized);
    QSignalSpy save(&App(), &FolvexApplication::SaveWindowSettings);
    CloseHidden();
    ASSERT_EQ(save.count(), 1);
    EXPECT_TRUE(save.at(0).at(4).toBool());
}

TEST_F(TiedQmlWindow, ClosingStoresTheGeometryThroughTheWindowSettings) {
    // Nothing calls this object directly; it has to exist before the close so that the values sent
    // by the window reach the store.
    Kestrix::PDF::Settings::SettingsController settings;
    CloseHidden();
    const auto store = App().GetSettingsManager();
    // The default of -1 differs from every expected value, so a key that was not stored fails the
    // check.
    EXPECT_EQ(store->GetInt("mainWindowSizeType", -1), 2);
    EXPECT_EQ(store->GetInt("mainWindowXPosition", -1), 40);
    EXPECT_EQ(store->GetInt("mainWindowHeight", -1), 600);
}

}  // namespace
