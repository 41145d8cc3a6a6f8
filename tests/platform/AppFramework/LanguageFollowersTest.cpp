/*
 * Checks two followers of LookAndFeelManager's current language: the object that tells QML about
 * changes, and the helper that finds resource files. The fixture builds a small resources tree,
 * creates the manager on it and starts in en_US; the tests then switch to de_DE and look at what
 * the followers report.
 */
#include <gtest/gtest.h>
#include <kestrix/LocalizationQML.h>
#include <kestrix/LookAndFeelManager.h>
#include <kestrix/ResourceHelper.h>

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

using Kestrix::ioPath;

namespace {

class LanguageFollowersTest : public ::testing::Test {
protected:
    void SetUp() override {
        QDir(m_resources.path()).mkpath("languages");
        QDir(m_resources.path()).mkpath("de_DE");
        // An empty translation file is enough to make de_DE selectable. It is created before the
        // manager, so it is there whenever the manager looks for languages.
        touch("languages/Folvex_de_DE.qm");
        // guide.pdf exists in both places and only-common.pdf in the root alone, so a lookup shows
        // both the preference and the fallback.
        touch("guide.pdf");
        touch("de_DE/guide.pdf");
        touch("only-common.pdf");
        m_lookAndFeel = std::make_shared<Kestrix::App::LookAndFeelManager>(
            ioPath(m_resources.path().toStdString()), "ThemeName",
            std::vector<std::string>{"Folvex"}, std::vector<std::string>{"languages"});
        m_lookAndFeel->SetLocale("en_US");
    }
    void touch(const QString& name) {
        // Opening for writing creates an empty file; the temporary QFile closes it at the end of
        // the statement.
        QFile(m_resources.filePath(name)).open(QIODevice::WriteOnly);
    }

    QTemporaryDir m_resources;
    std::shared_ptr<Kestrix::App::LookAndFeelManager> m_lookAndFeel;
};

TEST_F(LanguageFollowersTest, QmlLocaleObjectNotifiesEveryLanguageChangeWhileItLives) {
    auto localization = std::make_unique<Kestrix::App::LocalizationQML>(m_lookAndFeel);
    // The spy starts after construction, so the count of 1 below comes from the single switch to
    // de_DE.
    QSignalSpy changed(localization.get(), &Kestrix::App::LocalizationQML::languageChanged);
    EXPECT_EQ(localization->property("currentLocale").toString(), "en_US");
    EXPECT_EQ(localization->property("localeChanged").toString(), "");
    m_lookAndFeel->SetLocale("de_DE");
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(localization->property("currentLocale").toString(), "de_DE");
    localization.reset();
    m_lookAndFeel->SetLocale("en_US");  // no longer observed: must not reach a deleted object
    // Destroying the object must also have taken it off the manager's observer list.
    EXPECT_TRUE(m_lookAndFeel->Empty());
}

TEST_F(LanguageFollowersTest, ResourcesAreLookedUpInTheLanguageFolderFirst) {
    const Kestrix::PDF::ResourceHelper helper(m_lookAndFeel,
                                              ioPath(m_resources.path().toStdString()));
    // There is no en_US folder, so the file in the root is the answer.
    EXPECT_EQ(helper.GetResourcePath("guide.pdf"), m_resources.filePath("guide.pdf"));
    m_lookAndFeel->SetLocale("de_DE");
    EXPECT_EQ(helper.GetResourcePath("guide.pdf"), m_resources.filePath("de_DE/guide.pdf"));
    EXPECT_EQ(helper.GetResourcePath("only-common.pdf"), m_resources.filePath("only-common.pdf"));
    EXPECT_EQ(helper.GetResourcePath("missing.pdf"), "");
    // With de_DE current, "de_DE/../guide.pdf" would lead to a file that exists, so the empty
    // answer shows that the name itself is refused.
    EXPECT_EQ(helper.GetResourcePath("../guide.pdf"), "") << "names only, never paths";
    EXPECT_EQ(helper.GetResourcePath(""), "");
}

}  // namespace
