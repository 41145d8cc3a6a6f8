/*
 * Tests the customization proxy against INI files written to a temporary folder. The fixture holds
 * the folder and a QML engine, and MakeProxy ties a proxy to both. getAvailable is checked against
 * hide and disable lists, against a missing file and after its engine is gone. The callbacks
 * passed in show what updateControls and the product name ask of the manager.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QQmlApplicationEngine>
#include <QTemporaryDir>
#include <memory>
#include <set>
#include <vector>

#include "CustomizationManagerProxyToQML.h"

using Kestrix::PDF::QML::CustomizationActions;
using Kestrix::PDF::QML::CustomizationManagerProxyToQML;

namespace {

// The type argument of getAvailable: 0 asks whether a control is shown, 1 whether it is enabled.
constexpr int kVisible = 0;
constexpr int kEnabled = 1;

// googletest builds a new fixture for each test, so no test sees the files or QML objects of
// another.
class CustomizationProxyTest : public ::testing::Test {
protected:
    // A file read before under the same name and of the same size may be answered from Qt's
    // settings cache; files that must differ get names of their own.
    QString WriteIni(const QByteArray& text, const QString& name = "FolvexCustom.ini") {
        const QString path = dir_.filePath(name);
        QFile file(path);
        // EXPECT and not ASSERT, because a fatal assertion returns without a value and this
        // function has to return a path.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // The text may still be buffered here; the file's destructor flushes it on return, before
        // a proxy reads the path.
        file.write(text);
        return path;
    }

    std::unique_ptr<CustomizationManagerProxyToQML> MakeProxy(const QString& iniPath,
                                                              CustomizationActions actions = {}) {
        // The proxy gets a plain pointer to the fixture's engine, which outlives proxies local to
        // a test body.
        return std::make_unique<CustomizationManagerProxyToQML>(iniPath, std::move(actions),
                                                                &engine_);
    }

    QTemporaryDir dir_;
    QQmlApplicationEngine engine_;
};

// One question to the proxy: with this INI text, is objectName available for this type? The name
// is printed when the answer is wrong.
struct AvailabilityCase {
    const char* name;
    QByteArray ini;
    QString objectName;
    int type;
    bool expected;
};

// The rows pin down how a key's name decides its effect. HIDE_CONTROLS answers only for type 0 and
// DISABLE_CONTROLS only for type 1. HIDE_DISABLE_CONTROLS counts as a disable list as well, while
// HIDE_BUTTONS does nothing.
TEST_F(CustomizationProxyTest, AnswersFromTheControlLists) {
    const std::vector<AvailabilityCase> cases = {
        {"hide list hides", "[General]\nHIDE_CONTROLS=saveButtonToolbar editButtonToolbar\n",
         "editButtonToolbar", kVisible, false},
        {"hide list does not disable", "[General]\nHIDE_CONTROLS=saveButtonToolbar\n",
         "saveButtonToolbar", kEnabled, true},
        {"disable list does not hide", "[General]\nDISABLE_CONTROLS=saveButtonToolbar\n",
         "saveButtonToolbar", kVisible, true},
        {"disable list disables", "[General]\nDISABLE_CONTROLS=closeAllTabsShortcut\n",
         "closeAllTabsShortcut", kEnabled, false},
        {"key without _CONTROL ignored", "[General]\nHIDE_BUTTONS=saveButtonToolbar\n",
         "saveButtonToolbar", kVisible, true},
        {"names compared exactly", "[General]\nHIDE_CONTROLS=SaveButtonToolbar\n",
         "saveButtonToolbar", kVisible, true},
        {"key inside a section", "[Custom]\nQML_HIDE_CONTROLS=settingsMenu\n", "settingsMenu",
         kVisible, false},
        {"one key feeds both lists", "[General]\nHIDE_DISABLE_CONTROLS=dragContent\n",
         "dragContent", kEnabled, false},
        {"commas in the value keep every name",
         "[General]\nHIDE_CONTROLS=saveButtonToolbar, editButtonToolbar\n", "editButtonToolbar",
         kVisible, false},
        {"unknown type answers true", "[General]\nHIDE_CONTROLS=settingsMenu\n", "settingsMenu", 7,
         true},
    };
    for (const auto& c : cases) {
        // Each row rewrites the file first and then makes a new proxy, so no answer comes from a
        // proxy built for an earlier row.
        auto proxy = MakeProxy(WriteIni(c.ini));
        EXPECT_EQ(proxy->getAvailable(c.objectName, c.type), c.expected) << c.name;
    }
}

// Each key the shipped file offers under [Controls], given a control's name, takes effect, and
// between them they hide and disable.
TEST_F(CustomizationProxyTest, TheShippedFilesControlKeysTakeEffectOnceFilled) {
    QFile shipped(SHIPPED_CUSTOMIZATION);
    ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
    const QByteArray text = shipped.readAll();
    // Runs from the heading to the end of the file, so empty keys of a later section would be
    // counted too.
    const QByteArray controls = text.mid(text.indexOf("[Controls]"));
    std::set<int> effects;
    int offered = 0;
    for (const QByteArray& line : controls.split('\n')) {
        // Only keys without a value are tried, lines of the form "KEY="; comment lines are passed
        // over even if they end in '='.
        if (!line.endsWith('=') || line.startsWith(';')) continue;
        ++offered;
        QByteArray filled = text;
        // The line breaks on both sides make the whole line match. Without them "HIDE_CONTROLS="
        // would also match inside "QML_HIDE_CONTROLS=". One key is filled at a time, so a change
        // can be put down to it.
        filled.replace("\n" + line + "\n", "\n" + line + "saveButtonToolbar\n");
        auto proxy = MakeProxy(WriteIni(filled, QString("shipped-%1.ini").arg(offered)));
        const std::set<int> before = effects;
        for (int type : {kVisible, kEnabled})
            if (!proxy->getAvailable("saveButtonToolbar", type)) effects.insert(type);
        // Each key must add an effect not seen before: if the first one hides, the second has to
        // disable, and a second hiding key would fail here.
        EXPECT_NE(effects, before) << line.toStdString() << " changes nothing";
    }
    // Without this count a file offering no empty keys would skip the loop and its checks.
    EXPECT_EQ(offered, 2);
    EXPECT_EQ(effects, (std::set<int>{kVisible, kEnabled}));
}

TEST_F(CustomizationProxyTest, MissingFileMakesEverythingAvailable) {
    auto proxy = MakeProxy(dir_.filePath("absent.ini"));
    EXPECT_TRUE(proxy->getAvailable("saveButtonToolbar", kVisible));
    EXPECT_TRUE(proxy->getAvailable("checkFileChangesBeforeQuit", kEnabled));
}

TEST_F(CustomizationProxyTest, GoneEngineMakesEverythingAvailable) {
    auto engine = std::make_unique<QQmlApplicationEngine>();
    CustomizationManagerProxyToQML proxy(WriteIni("[General]\nHIDE_CONTROLS=settingsMenu\n"), {},
                                         engine.get());
    // Shows that the list is in force while the engine lives, so the opposite answer below comes
    // from the engine's end and not from an unread file.
    EXPECT_FALSE(proxy.getAvailable("settingsMenu", kVisible));
    engine.reset();
    EXPECT_TRUE(proxy.getAvailable("settingsMenu", kVisible));
    // Nothing is left to search, so the call only has to return without crashing.
    proxy.updateControls("FolvexMainWindow");
}

TEST_F(CustomizationProxyTest, UpdateControlsHandsTheNamedObjectToTheManager) {
    engine_.loadData(
        "import QtQuick 2.15\nimport QtQuick.Window 2.15\n"
        "Window { objectName: \"FolvexMainWindow\"\n"
        "  Item { Item { objectName: \"saveButtonToolbar\" } } }");
    // Fatal, because first() below needs a root object.
    ASSERT_EQ(engine_.rootObjects().size(), 1);
    std::vector<QObject*> applied;
    // The first callback receives the object found, the second supplies the product name and is
    // left empty here. The lambda refers to applied, which is declared earlier and so outlives the
    // proxy.
    auto proxy = MakeProxy(WriteIni(""), {[&](QObject* o) { applied.push_back(o); }, nullptr});

    proxy->updateControls("FolvexMainWindow");
    // This item lies two levels below the window, so looking at root objects alone would not find
    // it.
    proxy->updateControls("saveButtonToolbar");
    // An unknown name must not reach the callback, not even as a null pointer; the count of 2
    // below proves it.
    proxy->updateControls("noSuchControl");

    ASSERT_EQ(applied.size(), 2u);
    EXPECT_EQ(applied[0], engine_.rootObjects().first());
    EXPECT_EQ(applied[1]->objectName(), "saveButtonToolbar");
}

TEST_F(CustomizationProxyTest, ProductNameComesFromTheManager) {
    // The mirror case: no apply callback, only the one that supplies the name, whose text must
    // come back unchanged.
    auto proxy =
        MakeProxy(WriteIni(""), {nullptr, [] { return std::string("Kestrix Folvex 1.0"); }});
    EXPECT_EQ(proxy->getProductNameWithOrgVersioned(), "Kestrix Folvex 1.0");
}

}  // namespace
