/*
 * Checks which languages LookAndFeelManager offers, which one it applies for a saved value, and
 * which style sheet it returns. The fixture lays out translation files and one theme in a
 * temporary folder, and Make builds a new manager over it, so no state passes from one manager to
 * the next. Where notifications matter, an observer is registered before Apply and removed before
 * it is destroyed.
 */
#include <gtest/gtest.h>
#include <kestrix/LookAndFeelManager.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using Kestrix::ioPath;
using Kestrix::App::ILookAndFeelObserver;
using Kestrix::App::LookAndFeelManager;

namespace {

// Keeps the locales in the order they arrive, so a repeated or missing notification changes the
// list.
struct RecordingObserver : ILookAndFeelObserver {
    std::vector<std::string> locales;
    void OnLocaleChanged(const std::string& locale) override { locales.push_back(locale); }
    void OnThemeChanged(const std::string&) override {}
};

class LookAndFeelManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        QDir(m_resources.path()).mkpath("languages");
        QDir(m_resources.path()).mkpath("themes/Default");
        // de_DE and ru_RU have a Folvex file, while fr_FR has one for AppCore alone. The tests
        // expect the first two to be offered and fr_FR not to be.
        for (const char* name : {"Folvex_de_DE.qm", "Folvex_ru_RU.qm", "AppCore_fr_FR.qm"})
            QFile(m_resources.filePath(QString("languages/") + name)).open(QIODevice::WriteOnly);
        QFile qss(m_resources.filePath("themes/Default/style.qss"));
        qss.open(QIODevice::WriteOnly);
        qss.write("QWidget { color: red; }");
    }
    LookAndFeelManager Make() {
        return LookAndFeelManager(ioPath(m_resources.path().toStdString()), "ThemeName",
                                  {"AppCore", "Folvex"}, {"languages"});
    }
    QTemporaryDir m_resources;
};

TEST_F(LookAndFeelManagerTest, OffersTheBuiltInLanguageAndEveryTranslatedOne) {
    const auto manager = Make();
    auto available = manager.GetAvailableLocales();
    ASSERT_FALSE(available.empty());
    // The built-in language has no file here and must still come first. The order of the rest is
    // not fixed, hence the sort before the full comparison.
    EXPECT_EQ(available.front(), "en_US");
    std::sort(available.begin(), available.end());
    EXPECT_EQ(available, (std::vector<std::string>{"de_DE", "en_US", "ru_RU"}));
}

TEST_F(LookAndFeelManagerTest, AppliesASavedLanguageOrFallsBack) {
    struct Case {
        const char* saved;
        const char* applied;
    };
    // "C" names no language, so the fallback does not depend on the locale of the machine.
    qputenv("LANG", "C");
    // Three different reasons lead to en_US: "unknown" is no locale name, xx_XX has no file, and
    // fr_FR has only the AppCore one.
    for (const Case& c : {Case{"de_DE", "de_DE"}, Case{"unknown", "en_US"}, Case{"xx_XX", "en_US"},
                          Case{"fr_FR", "en_US"}}) {
        auto manager = Make();
        RecordingObserver observer;
        manager.RegisterEventHandler(&observer);
        manager.Apply(c.saved, "Default");
        EXPECT_EQ(manager.GetCurrentLocale(), c.applied) << c.saved;
        // One notification is expected, with the applied locale: for "unknown" the list is
        // {"en_US"}.
        EXPECT_EQ(observer.locales, std::vector<std::string>{c.applied}) << c.saved;
        EXPECT_EQ(manager.GetStyleSheet(), "QWidget { color: red; }");
        // The observer is declared after the manager and so dies first; the manager must not keep
        // a pointer to it.
        manager.UnregisterEventHandler(&observer);
    }
}

TEST_F(LookAndFeelManagerTest, UnavailableLanguageIsRefusedAndAMissingThemeStillStyles) {
    auto manager = Make();
    manager.Apply("ru_RU", "Missing");
    manager.SetLocale("xx_XX");
    EXPECT_EQ(manager.GetCurrentLocale(), "ru_RU");
    // The theme written by the fixture has no #passwordLine rule, so finding one shows that the
    // text comes from elsewhere than that file.
    EXPECT_NE(manager.GetStyleSheet().find("#passwordLine"), std::string::npos);
}

}  // namespace
