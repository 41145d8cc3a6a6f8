// Presses the menu keys in the window with the fake controllers: each key must run exactly one
// action (two enabled bindings of one key would make Qt run neither).
#include <gtest/gtest.h>

#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QQuickWindow>
#include <QTest>

#include "FakeContext.h"

namespace {

// Runs one table row per test: the fakes are published, the row's controls are switched off, the
// window is loaded and a document opened, and then the key is sent to the active window. The
// outcome is read from the "calls" property of the fake named by the row, not from the window. The
// fakes must be in place before the QML loads, and the document must be open before the key is
// pressed. Quitting with an unsaved document has a test of its own, because it checks a prompt as
// well as the calls.
struct KeyCase {
    const char* name;
    bool documentChanged;
    QStringList disabledControls;
    // A platform's standard key, or the keys as text when that is UnknownKey.
    QKeySequence::StandardKey standardKey;
    // Read only when standardKey is UnknownKey.
    const char* keyText;
    const char* recorder;  // context property whose recorded calls are compared
    const char* callName;
    // Whole calls with their arguments, in order; an empty list means that the key must cause no
    // such call.
    QStringList expectedCalls;
};

void PrintTo(const KeyCase& key, std::ostream* out) {
    *out << key.name;
}

class MenuShortcutsTest : public ::testing::TestWithParam<KeyCase> {
protected:
    // Yields null when the property is not set or holds no QObject.
    QObject* contextObject(const char* name) {
        return engine_.rootContext()->contextProperty(name).value<QObject*>();
    }
    // The appended "(" makes the whole name match: "closeModel" finds "closeModel(...)" but would
    // not find a call such as "closeModelLater(...)".
    QStringList callsNamed(const char* recorder, const QString& name) {
        QStringList named;
        for (const QString& call : contextObject(recorder)->property("calls").toStringList()) {
            if (call.startsWith(name + "(")) named << call;
        }
        return named;
    }

    QQmlApplicationEngine engine_;
};

TEST_P(MenuShortcutsTest, KeyRunsOneAction) {
    const KeyCase& key = GetParam();
    PublishFakeControllers(&engine_, FAKES_DIR);
    // Set before the load, so the window's bindings already see the disabled controls when they
    // are first evaluated.
    contextObject("customizationManager")->setProperty("disabled", key.disabledControls);
    engine_.load(QUrl("qrc:/components/main.qml"));
    // A QML error in main.qml leaves no root object, so this stops the test before first() is
    // used.
    ASSERT_EQ(engine_.rootObjects().size(), 1);
    auto* window = qobject_cast<QQuickWindow*>(engine_.rootObjects().first());
    window->requestActivate();
    // Window shortcuts answer only in the active window, so a key sent earlier could be lost.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    // Functions written in QML take their parameters as QVariant, so each argument has to be
    // wrapped as one for invokeMethod to find the function.
    QMetaObject::invokeMethod(contextObject("modelController"), "open",
                              Q_ARG(QVariant, QStringLiteral("file:///docs/a.pdf")),
                              Q_ARG(QVariant, key.documentChanged), Q_ARG(QVariant, false));

    const QKeySequence keys = key.standardKey == QKeySequence::UnknownKey
                                  ? QKeySequence(QString::fromLatin1(key.keyText))
                                  : QKeySequence(key.standardKey);
    QTest::keySequence(window, keys);

    // Comparing the full list catches both failures: a key that runs nothing gives an empty list,
    // and one that runs an action twice gives two entries.
    EXPECT_EQ(callsNamed(key.recorder, key.callName), key.expectedCalls);
    window->close();
}

// The first three rows press the same Save key: an unchanged document records nothing, a changed
// one HOTKEY_SAVE, and a changed one with saveAction disabled falls through to HOTKEY_SAVE_AS.
// Save As is recorded whether the document changed or not.
const KeyCase kKeyCases[] = {
    {"SaveUnchanged",
     false,
     {},
     QKeySequence::Save,
     "",
     "statisticsController",
     "trackSaveClicked",
     {}},
    {"SaveChanged",
     true,
     {},
     QKeySequence::Save,
     "",
     "statisticsController",
     "trackSaveClicked",
     {"trackSaveClicked(\"HOTKEY_SAVE\")"}},
    {"SaveWithSaveSwitchedOff",
     true,
     {"saveAction"},
     QKeySequence::Save,
     "",
     "statisticsController",
     "trackSaveClicked",
     {"trackSaveClicked(\"HOTKEY_SAVE_AS\")"}},
    {"SaveAsUnchanged",
     false,
     {},
     QKeySequence::UnknownKey,
     "Ctrl+Shift+S",
     "statisticsController",
     "trackSaveClicked",
     {"trackSaveClicked(\"HOTKEY_SAVE_AS\")"}},
    {"SaveAsChanged",
     true,
     {},
     QKeySequence::UnknownKey,
     "Ctrl+Shift+S",
     "statisticsController",
     "trackSaveClicked",
     {"trackSaveClicked(\"HOTKEY_SAVE_AS\")"}},
    {"Print",
     false,
     {},
     QKeySequence::Print,
     "",
     "modelController",
     "printDocument",
     {"printDocument(\"HOTKEY\")"}},
    {"FullScreen",
     false,
     {},
     QKeySequence::UnknownKey,
     "Ctrl+L",
     "statisticsController",
     "trackFullscreenOpened",
     {"trackFullscreenOpened(\"HOTKEY\")"}},
    {"FullScreenF11",
     false,
     {},
     QKeySequence::UnknownKey,
     "F11",
     "statisticsController",
     "trackFullscreenOpened",
     {"trackFullscreenOpened(\"HOTKEY\")"}},
    {"QuitWithNothingUnsaved",
     false,
     {},
     QKeySequence::UnknownKey,
     "Ctrl+Q",
     "applicationController",
     "handleClosingProgram",
     {"handleClosingProgram()"}},
    {"CloseTab",
     false,
     {},
     QKeySequence::UnknownKey,
     "Ctrl+W",
     "modelController",
     "closeModel",
     {"closeModel(\"file:///docs/a.pdf\")"}},
};

// The row's name becomes the end of the test name, as in
// Keys/MenuShortcutsTest.KeyRunsOneAction/SaveChanged, so names must be unique and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Keys, MenuShortcutsTest, ::testing::ValuesIn(kKeyCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The desktop's Quit key takes the platform's quit road: unsaved documents are asked about.
TEST(QuitKey, AsksAboutUnsavedDocumentsFirst) {
    QQmlApplicationEngine engine;
    PublishFakeControllers(&engine, FAKES_DIR);
    engine.load(QUrl("qrc:/components/main.qml"));
    ASSERT_EQ(engine.rootObjects().size(), 1);
    auto* window = qobject_cast<QQuickWindow*>(engine.rootObjects().first());
    window->requestActivate();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    QObject* model = engine.rootContext()->contextProperty("modelController").value<QObject*>();
    // The document is opened as changed, which is what sets this test apart from the
    // QuitWithNothingUnsaved row.
    QMetaObject::invokeMethod(model, "open", Q_ARG(QVariant, QStringLiteral("file:///docs/a.pdf")),
                              Q_ARG(QVariant, true), Q_ARG(QVariant, false));

    QTest::keySequence(window, QKeySequence("Ctrl+Q"));

    QStringList prompts;
    // The prompt is recognised by its errorMessage property; windows without one return an invalid
    // QVariant and are passed over.
    for (QWindow* shown : QGuiApplication::topLevelWindows())
        if (shown->isVisible() && shown->property("errorMessage").isValid())
            prompts << shown->property("errorMessage").toString();
    // Comparing the whole list also makes sure that only one prompt is up.
    EXPECT_EQ(prompts, QStringList{"Do you want to save your changes before exit?"});
    QObject* application =
        engine.rootContext()->contextProperty("applicationController").value<QObject*>();
    // While the question is unanswered, the closing must not have begun.
    EXPECT_FALSE(
        application->property("calls").toStringList().join(' ').contains("handleClosingProgram"));
    // Closes the prompt along with the main window, so neither stays open for the tests that
    // follow.
    for (QWindow* shown : QGuiApplication::topLevelWindows()) shown->close();
}

}  // namespace
