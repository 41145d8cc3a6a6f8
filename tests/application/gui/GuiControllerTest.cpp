/*
 * Drives the GUI controller from the two sides it faces: through QML expressions and the objects
 * it publishes in a QML context, and through direct C++ calls watched by signal spies. The fixture
 * attaches a fresh controller, built on fake links and a recording customization, to the engine's
 * root context, and tests fetch the menu and toolbar objects back from there. Where a call opens a
 * modal window, a timer is planted first to read and close it, since a nested event loop holds up
 * the test body. Override cursors belong to the whole application, so they are cleared after a
 * test.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>

#include "GuiController.h"
#include "GuiFakes.h"
#include "MenuController.h"
#include "ShortcutsWindow.h"
#include "ToolbarActionHandler.h"

using Kestrix::PDF::GuiController;
using Kestrix::PDF::MenuController;
using Kestrix::PDF::ToolbarActionHandler;

namespace {

// Runs `act` on the next modal widget as soon as the nested event loop shows it.
void OnNextModal(std::function<void(QWidget*)> act) {
    // Call this before the code that opens the window, which may not return until the window is
    // closed. The timer lives on the heap without a parent so that it survives this function, and
    // whatever `act` captures by reference must still exist when a modal appears.
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, [poll, act] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            // Stopped before `act` runs, so that events processed inside `act` cannot trigger it
            // again for the same widget. deleteLater() is used because this lambda is running from
            // the timer's own signal.
            poll->stop();
            poll->deleteLater();
            act(modal);
        }
    });
    poll->start(10);
}

// Members are built in the order they are declared and destroyed in reverse, which the order of
// links, customization, engine and controller relies on.
class GuiControllerTest : public ::testing::Test {
protected:
    void SetUp() override { controller.AttachToQmlContext(engine.rootContext()); }
    // Loops because Qt keeps override cursors on a stack, and a test that stopped at a failed
    // assertion may have left some there for the next one.
    void TearDown() override {
        while (QGuiApplication::overrideCursor()) QGuiApplication::restoreOverrideCursor();
    }

    // Gives null both when nothing is published under the name and when the object there is not a
    // T, so a test can tell a wrong type from the right one without a cast of its own.
    template <class T>
    T* Published(const char* name) {
        return qobject_cast<T*>(engine.rootContext()->contextProperty(name).value<QObject*>());
    }

    // Evaluates a QML expression with the published objects in scope.
    QVariant Evaluate(const QString& expression) {
        // The expression becomes the binding of a property in a small object made in the engine's
        // root context. That is why names such as guiController resolve exactly as they would in
        // the application's QML.
        QQmlComponent component(&engine);
        component.setData(
            ("import QtQuick 2.15\nQtObject { property var result: " + expression + " }").toUtf8(),
            QUrl());
        // create() gives null when the text does not compile. The check below is an EXPECT because
        // the ASSERT macros return without a value and cannot be used in a function that returns
        // one; the caller then gets an invalid QVariant.
        std::unique_ptr<QObject> object(component.create());
        EXPECT_TRUE(object) << component.errorString().toStdString();
        return object ? object->property("result") : QVariant();
    }

    // Shared with the controller, so a test can change the link texts after the controller has
    // been built.
    std::shared_ptr<FakeLinks> links = std::make_shared<FakeLinks>();
    std::shared_ptr<RecordingCustomization> customization =
        std::make_shared<RecordingCustomization>();
    // Declared before the controller, so the controller is destroyed first while the engine and
    // its context still exist.
    QQmlEngine engine;
    GuiController controller{links, std::make_shared<FakeLookAndFeel>(), customization};
};

TEST_F(GuiControllerTest, PublishesItsObjectsUnderTheirQmlNames) {
    EXPECT_EQ(Published<GuiController>("guiController"), &controller);
    EXPECT_NE(Published<MenuController>("menuController"), nullptr);
    // Fatal, because the next line dereferences the handler. Being a child of the controller, it
    // is deleted together with it.
    ASSERT_NE(Published<ToolbarActionHandler>("toolbarHandler"), nullptr);
    EXPECT_EQ(Published<ToolbarActionHandler>("toolbarHandler")->parent(), &controller);
}

TEST_F(GuiControllerTest, ShortcutTextsAreNativeWhetherGivenAsStandardKeyOrText) {
    // QML passes StandardKey values as numbers and the others as strings, so both kinds of
    // argument are covered. Spelling is normalised on the way: "ctrl+shift+s" comes back as
    // "Ctrl+Shift+S" and "Page Up" as "PgUp". The expected texts suit platforms that write
    // modifiers as words; macOS uses symbols.
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"guiController.getShortcutText(StandardKey.Save)", "Ctrl+S"},
        {"guiController.getShortcutText(StandardKey.AddTab)", "Ctrl+T"},
        {"guiController.getShortcutText(\"Ctrl+Shift+S\")", "Ctrl+Shift+S"},
        {"guiController.getShortcutText(\"ctrl+shift+s\")", "Ctrl+Shift+S"},
        {"guiController.getShortcutText(\"Page Up\")", "PgUp"},
        {"guiController.getShortcutText(\"\")", ""},
    };
    for (const auto& [expression, text] : cases)
        EXPECT_EQ(Evaluate(expression).toString(), text) << expression;
}

TEST_F(GuiControllerTest, EachCursorNameGivesItsImageAndHotSpot) {
    struct Case {
        const char* name;
        QSize imageSize;
        QPoint hotSpot;  // logical pixels: the images are drawn at twice the size
    };
    // The two columns use different units. Beam is 44x44 image pixels, so 22x22 logical ones, and
    // its hot spot (11, 9) lies in the middle across and a little above the middle down.
    const std::vector<Case> cases = {
        {"Beam", {44, 44}, {11, 9}},
        {"Rotate", {54, 32}, {13, 8}},
        {"Hand", {32, 30}, {8, 7}},
        {"Drag", {36, 38}, {9, 9}},
    };
    for (const Case& c : cases) {
        controller.setCustomCursor(c.name);
        ASSERT_NE(QGuiApplication::overrideCursor(), nullptr) << c.name;
        // Copied, because the pointer Qt returns is no longer valid once the cursor has been
        // restored.
        const QCursor cursor = *QGuiApplication::overrideCursor();
        EXPECT_EQ(cursor.shape(), Qt::BitmapCursor) << c.name;
        EXPECT_EQ(cursor.pixmap().size(), c.imageSize) << c.name;
        // Without the ratio of 2 the image would be drawn at double its intended size and the hot
        // spot would no longer fit it.
        EXPECT_EQ(cursor.pixmap().devicePixelRatio(), 2.0) << c.name;
        EXPECT_EQ(cursor.hotSpot(), c.hotSpot) << c.name;
        EXPECT_TRUE(controller.isCustomCursorSet());
        controller.restoreDefaultCursor();
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr) << c.name;
        EXPECT_FALSE(controller.isCustomCursorSet());
    }
}

// The shape of the cursor in force over the application's own; -1 for none.
int TopShape() {
    // Qt reports null when the stack of override cursors is empty. Its shapes are numbered from 0,
    // so -1 cannot be mistaken for one.
    const QCursor* cursor = QGuiApplication::overrideCursor();
    return cursor ? cursor->shape() : -1;
}

// One restore always brings back what was there before any custom cursor, and cursors that
// others set are never removed, so the flag the QML relies on never lies.
TEST_F(GuiControllerTest, CustomCursorsNeverStackAndLeaveOtherCursorsAlone) {
    struct Case {
        const char* name;
        std::vector<const char*> steps;  // a cursor name, or "-" to restore
        bool flag;
    };
    // In "two sets, one restore" Drag must take the place of Beam. If it were stacked on top, the
    // single restore would uncover Beam and TopShape() would still report a bitmap cursor instead
    // of the wait cursor. The names are case sensitive: "beam" counts as unknown.
    const std::vector<Case> cases = {
        {"set, restore", {"Beam", "-"}, false},
        {"two sets, one restore", {"Beam", "Drag", "-"}, false},
        {"second set replaces the first", {"Beam", "Drag"}, true},
        {"restore without a custom cursor", {"-", "-"}, false},
        {"unknown name drops the custom cursor", {"Hand", "beam"}, false},
        {"unknown name alone", {"Pointer"}, false},
    };
    for (const Case& c : cases) {
        // Lies at the bottom of the stack during the whole row, so a restore too many by the
        // controller would remove it and show up below.
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);  // someone else's, e.g. a busy state
        for (const char* step : c.steps) {
            if (QString(step) == "-")
                controller.restoreDefaultCursor();
            else
                controller.setCustomCursor(step);
        }
        EXPECT_EQ(controller.isCustomCursorSet(), c.flag) << c.name;
        EXPECT_EQ(TopShape(), c.flag ? Qt::BitmapCursor : Qt::WaitCursor) << c.name;
        // Drops the custom cursor where the steps left one. In the other rows it is a surplus
        // restore, which must leave the wait cursor in place.
        controller.restoreDefaultCursor();
        EXPECT_EQ(TopShape(), Qt::WaitCursor) << c.name;
        // Takes away the test's own wait cursor, after which nothing may remain. A custom cursor
        // left underneath would show here, and the loop at the end then clears it so that the next
        // row starts clean.
        QGuiApplication::restoreOverrideCursor();
        EXPECT_EQ(TopShape(), -1) << c.name << ": stack out of step";
        while (QGuiApplication::overrideCursor()) QGuiApplication::restoreOverrideCursor();
    }
}

TEST_F(GuiControllerTest, MenuAndToolbarRequestsAreRelayed) {
    MenuController* menu = Published<MenuController>("menuController");
    ToolbarActionHandler* toolbar = Published<ToolbarActionHandler>("toolbarHandler");
    // A spy records from the moment it is built, so all of them exist before the first action
    // runs.
    QSignalSpy zoom(&controller, &GuiController::ChangeContentZoomRequest);
    QSignalSpy locale(&controller, &GuiController::LocaleChanged);
    QSignalSpy gettingStarted(&controller, &GuiController::OpenGettingsStarted);
    QSignalSpy updates(&controller, &GuiController::CheckForUpdates);
    QSignalSpy clearRecent(&controller, &GuiController::ClearRecentClicked);
    // Watched on the menu object and not on the controller: a quit from the platform and one from
    // the menu both have to end in this signal.
    QSignalSpy quit(menu, &MenuController::handleQuitClicked);
    struct Case {
        const char* name;
        std::function<void()> act;
        QSignalSpy* spy;
        QVariantList arguments;
    };
    // A zoom without a document carries an empty QUrl as its second argument, which is how
    // receivers recognise the current document. An empty argument list stands for a signal without
    // parameters.
    const std::vector<Case> cases = {
        {"zoom of the current document",
         [&] { toolbar->onContentZoomChanged(150); },
         &zoom,
         {150, QUrl()}},
        {"zoom of a tab's document",
         [&] { toolbar->onContentZoomChanged(75, QUrl("file:///tmp/a.pdf")); },
         &zoom,
         {75, QUrl("file:///tmp/a.pdf")}},
        {"language", [&] { menu->SetLocale(2); }, &locale, {2}},
        {"getting started", [&] { menu->onOpenGettingStarted(); }, &gettingStarted, {}},
        {"updates", [&] { menu->OnCheckForUpdatesClicked(); }, &updates, {}},
        {"clear recent", [&] { controller.clearRecentClicked(); }, &clearRecent, {}},
        {"platform quit", [&] { controller.HandleQuitClicked(); }, &quit, {}},
        {"quit from the menu", [&] { menu->onQuitClicked(); }, &quit, {}},
    };
    for (const Case& c : cases) {
        // The zoom and quit spies serve two rows each, so what an earlier row recorded must not be
        // counted again.
        c.spy->clear();
        c.act();
        ASSERT_EQ(c.spy->count(), 1) << c.name;
        EXPECT_EQ(c.spy->takeFirst(), c.arguments) << c.name;
    }
}

// A link with an address opens; one without says so in a box with the product's full name.
TEST_F(GuiControllerTest, LinkActionsOpenTheirConfiguredLinksOrSaySo) {
    MenuController* menu = Published<MenuController>("menuController");
    struct Case {
        const char* name;
        std::function<void()> act;
        // The key the action has to ask for, whether or not an address is configured for it.
        Kestrix::URLKeys key;
        std::string address;
        QString told;  // empty when no box may show
    };
    const std::vector<Case> cases = {
        {"homepage", [&] { controller.homepageLinkActivated(); }, Kestrix::HOMEPAGE_URL,
         "https://example.org", ""},
        {"user manual", [&] { menu->onHelpUrlClicked(); }, Kestrix::HELP_URL_menu,
         "https://example.org/manual", ""},
        {"user manual without address", [&] { menu->onHelpUrlClicked(); }, Kestrix::HELP_URL_menu,
         "", "This build has no address for the user manual."},
        {"privacy policy without address", [&] { menu->onPrivacyUrlClicked(); },
         Kestrix::PRIVACY_POLICY_URL, "", "This build has no address for the privacy policy."},
        {"support without address", [&] { menu->onContactSupportClicked(); },
         Kestrix::CONTACT_SUPPORT_menu, "", "This build has no address for contacting support."},
    };
    for (const Case& c : cases) {
        links->texts.clear();
        // A key missing from the table makes FakeLinks report that the link has no address, which
        // is the condition for the box.
        if (!c.address.empty()) links->texts[c.key] = c.address;
        links->opened.clear();
        QString title;
        QString text;
        // Local to the row, unlike the timer of OnNextModal(), so it ends with the row even if no
        // box appeared. Otherwise it would go on polling and catch the box of a later row.
        QTimer answer;
        QObject::connect(&answer, &QTimer::timeout, [&] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                title = box->windowTitle();
                text = box->text();
                box->close();
            }
        });
        answer.start(10);
        c.act();
        // The action has only queued the box so far, so no modal widget may exist when it returns.
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr)
            << c.name << ": the box must not run inside the QML call that asked for it";
        // Runs the queued box. If the box starts its own event loop, this call returns after the
        // timer has read and closed it, so title and text are filled in by then.
        QCoreApplication::processEvents();
        // FakeLinks records a request before it looks at the address, so one entry is expected in
        // the rows without an address as well.
        EXPECT_EQ(links->opened, std::vector<Kestrix::URLKeys>{c.key}) << c.name;
        EXPECT_EQ(text, c.told) << c.name;
        if (!c.told.isEmpty()) EXPECT_EQ(title, "Kestrix Folvex 1") << c.name;
    }
}

TEST_F(GuiControllerTest, AboutShowsTheProductVersionLicenceAndLinks) {
    // Application-wide, so it is set back at the end to keep it out of other tests.
    QCoreApplication::setApplicationVersion("2.3.4");
    links->texts[Kestrix::HOMEPAGE_URL_menuabout] = "https://example.org/about";
    links->texts[Kestrix::HELP_URL_menu] = "https://example.org/manual";
    links->texts[Kestrix::PRIVACY_POLICY_URL] = "javascript:alert(1)";
    // A different key from the one the about box uses. If the box took this one, "wrong" would
    // appear in its text.
    links->texts[Kestrix::HOMEPAGE_URL] = "https://example.org/wrong";
    QString shown;
    OnNextModal([&](QWidget* modal) {
        // Closed even when it is not a message box: `shown` then stays empty and the checks fail,
        // but the test does not hang.
        if (auto* box = qobject_cast<QMessageBox*>(modal)) shown = box->text();
        modal->close();
    });
    // Unlike the link boxes, this one runs within the call: the text is checked right afterwards
    // without processing any events.
    Published<MenuController>("menuController")->showAboutDialog();
    EXPECT_TRUE(shown.contains("Folvex")) << shown.toStdString();
    EXPECT_TRUE(shown.contains("Version 2.3.4")) << shown.toStdString();
    EXPECT_TRUE(shown.contains("GNU Affero General Public License")) << shown.toStdString();
    EXPECT_TRUE(shown.contains("https://example.org/about")) << shown.toStdString();
    EXPECT_TRUE(shown.contains("https://example.org/manual")) << shown.toStdString();
    EXPECT_FALSE(shown.contains("wrong"));
    EXPECT_FALSE(shown.contains("javascript")) << "only web addresses";
    QCoreApplication::setApplicationVersion({});
}

TEST_F(GuiControllerTest, ShortcutsWindowRunsAfterTheRequestReturnsAndIsThenDestroyed) {
    // Used only as an address to compare. The window is expected to be destroyed by the time of
    // the checks, so it must not be dereferenced.
    const QWidget* shown = nullptr;
    OnNextModal([&](QWidget* modal) {
        shown = qobject_cast<Kestrix::PDF::UI::ShortcutsWindow*>(modal);
        modal->close();
    });
    Published<MenuController>("menuController")->onShortcutWindowRequest();
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr)
        << "the window must not run inside the QML call that asked for it";
    // Waits for the deferred window in at most 300 rounds limited to 10 ms each. The round in
    // which it opens lasts until the handler has closed it.
    for (int i = 0; i < 300 && !shown; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    ASSERT_NE(shown, nullptr);
    // Exactly one entry: the customization is applied once, and to the window itself.
    EXPECT_EQ(customization->appliedTo, std::vector<const QObject*>{shown});
    // The list includes hidden windows, so a window that was closed but not deleted would be found
    // here.
    for (QWidget* window : QApplication::topLevelWidgets())
        EXPECT_EQ(qobject_cast<Kestrix::PDF::UI::ShortcutsWindow*>(window), nullptr);
}

TEST_F(GuiControllerTest, FolderChooserStartsInTheGivenFolderAndGivesTheChoice) {
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    // Has to exist on disk before the chooser can go into it, hence the mkdir() below.
    const QString chosen = root.filePath("out");
    ASSERT_TRUE(QDir(root.path()).mkdir("out"));
    struct Case {
        const char* name;
        QUrl start;
        bool accept;
        QUrl result;
    };
    const std::vector<Case> cases = {
        {"chosen", QUrl::fromLocalFile(root.path()), true, QUrl::fromLocalFile(chosen)},
        {"cancelled", QUrl::fromLocalFile(root.path()), false, QUrl()},
        // A web address naming the same path must not lead the chooser there.
        {"not a local folder", QUrl("https://example.org" + chosen), false, QUrl()},
    };
    for (const Case& c : cases) {
        QString startFolder;
        QString caption;
        OnNextModal([&](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            ASSERT_NE(dialog, nullptr);
            // Read before the directory is changed below, otherwise it would show the choice and
            // not the starting point.
            startFolder = dialog->directory().absolutePath();
            caption = dialog->windowTitle();
            // Going into the folder and accepting stands for the user's choice. Rejecting must
            // give an empty URL, whatever folder was showing.
            if (c.accept) dialog->setDirectory(chosen);
            // Through QDialog: the file dialog's own accept() is not public.
            QDialog* asDialog = dialog;
            c.accept ? asDialog->accept() : asDialog->reject();
        });
        // Blocks until the handler has answered the dialog, so startFolder and caption are set
        // when it returns.
        EXPECT_EQ(controller.getConvertDestDirFromOpenDialog(c.start), c.result) << c.name;
        if (c.start.isLocalFile())
            EXPECT_EQ(startFolder, root.path()) << c.name;
        else
            EXPECT_NE(startFolder, chosen) << c.name;
        EXPECT_EQ(caption, "Convert to directory") << c.name;
    }
}

}  // namespace
