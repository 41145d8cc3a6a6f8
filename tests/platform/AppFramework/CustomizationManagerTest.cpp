/*
 * Checks which INI file CustomizationManager reads, what it falls back to, and how it hides
 * controls. The fixture points the resources variable at one temporary folder and the working
 * directory at another, so a value shows which folder it came from. Both settings are process-wide
 * and are undone after each test. The tests write their files before they construct a manager.
 */
#include <gtest/gtest.h>
#include <kestrix/CustomizationManager.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QVariant>

using Kestrix::ioPath;
using Kestrix::App::CustomizationManager;

namespace {

// A failed ASSERT_TRUE leaves this helper but not the calling test. The QFile destructor flushes
// and closes, so the text is on disk on return.
void write(const QString& path, const QByteArray& text) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
}

class CustomizationManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        qputenv("FOLVEX_RESOURCES_DIR", m_resources.path().toUtf8());
        m_previousDir = QDir::currentPath();
        QDir::setCurrent(m_workingDir.path());
    }
    // Runs before the temporary folders are deleted, so the process does not stay in a removed
    // directory.
    void TearDown() override {
        QDir::setCurrent(m_previousDir);
        qunsetenv("FOLVEX_RESOURCES_DIR");
    }
    QTemporaryDir m_resources;
    QTemporaryDir m_workingDir;
    QString m_previousDir;
};

TEST_F(CustomizationManagerTest, ReadsTheFileOfTheResourcesFolderOnly) {
    // A decoy: HOMEPAGE_URL is set here and not in the shipped file, so an empty link below shows
    // that the two files are not merged.
    write(m_workingDir.filePath("FolvexCustom.ini"),
          "[Product]\nSettingsName=Planted\n[Links]\nHOMEPAGE_URL=file:///etc/passwd\n");
    write(m_resources.filePath("FolvexCustom.ini"),
          "[Product]\nSettingsName=Shipped\nProductSettingsName=\nVersion=9\n"
          "[Links]\nHELP_URL_menu=https://example.org/help\n"
          "[Controls]\nHidden=shareButton, printButton\n");
    CustomizationManager customization(ioPath("FolvexCustom.ini"));
    EXPECT_EQ(customization.File().string(),
              m_resources.filePath("FolvexCustom.ini").toStdString());
    EXPECT_EQ(customization.GetSettingsName(), "Shipped");
    EXPECT_EQ(customization.GetProductSettingsName(), "") << "no product store";
    EXPECT_EQ(customization.GetVersionNumber(), 9);
    // Version=9 ends the name, but "Shipped" does not enter it: the settings name and the product
    // name are separate.
    EXPECT_EQ(customization.GetProductNameWithOrgVersioned(), "Kestrix Folvex 9");
    EXPECT_EQ(customization.GetLink("HELP_URL_menu"), "https://example.org/help");
    EXPECT_EQ(customization.GetLink("HOMEPAGE_URL"), "");

    // On a plain QObject, setProperty creates "visible" as a dynamic property, so no real widgets
    // are needed. printButton comes second in the Hidden list, after a comma and a space, which
    // also tests the splitting and trimming.
    QObject hidden, shown;
    hidden.setObjectName("printButton");
    hidden.setProperty("visible", true);
    shown.setObjectName("openButton");
    shown.setProperty("visible", true);
    customization.ApplyCustomization(&hidden);
    customization.ApplyCustomization(&shown);
    EXPECT_FALSE(hidden.property("visible").toBool());
    EXPECT_TRUE(shown.property("visible").toBool());
}

TEST_F(CustomizationManagerTest, MissingOrMalformedFileLeavesTheBuiltInValues) {
    // The first pass writes no file at all; the second writes a section header that is never
    // closed, followed by bytes that are not text. Both must end in the same defaults, version 1
    // included.
    for (const QByteArray& content :
         {QByteArray(), QByteArray("[Product\nSettingsName=\x01\xff")}) {
        QFile::remove(m_resources.filePath("FolvexCustom.ini"));
        if (!content.isEmpty()) write(m_resources.filePath("FolvexCustom.ini"), content);
        CustomizationManager customization(ioPath("FolvexCustom.ini"));
        EXPECT_EQ(customization.GetSettingsName(), "Folvex");
        EXPECT_EQ(customization.GetProductSettingsName(), "FolvexProduct");
        EXPECT_EQ(customization.GetProductNameWithOrgVersioned(), "Kestrix Folvex 1");
    }
}

}  // namespace
