/*
 * Checks how folvex.desktop becomes the default application for PDF files and how that state is
 * read back. Each test gets its own temporary root, and Make builds an installer whose config,
 * data and system folders lie under it. Installers share nothing here but those folders, so a test
 * prepares or inspects config/mimeapps.list directly and asks a fresh installer about it.
 */
#include <gtest/gtest.h>
#include <kestrix/XdgDefaultAppInstaller.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "SmallDisk.h"

using Kestrix::PDF::DefaultApp::XdgDefaultAppInstaller;

namespace {

// A file that can't be opened reads as empty text, so a missing list shows up as a failed
// comparison.
QString read(const QString& path) {
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return QString::fromUtf8(file.readAll());
}

// ASSERT_TRUE leaves only this helper on failure; the calling test goes on. The text reaches the
// disk when the QFile is destroyed on return.
void write(const QString& path, const QString& text) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text.toUtf8());
}

class XdgDefaultAppInstallerTest : public ::testing::Test {
protected:
    // The default tool name matches no program, so a test must pass another one to have a desktop
    // tool started.
    XdgDefaultAppInstaller Make(const QString& tool = "xdg-mime-that-does-not-exist") {
        return XdgDefaultAppInstaller(m_root.filePath("config"), m_root.filePath("data"),
                                      {m_root.filePath("system")}, tool);
    }
    QString List() const { return m_root.filePath("config/mimeapps.list"); }
    QTemporaryDir m_root;
};

TEST_F(XdgDefaultAppInstallerTest, SupportedOnlyWithAnInstalledDesktopEntry) {
    EXPECT_FALSE(Make().IsSupported());
    QDir().mkpath(m_root.filePath("system/applications"));
    // Opening for writing creates an empty entry, and the temporary closes it at the end of the
    // statement. The entry's presence is enough, whatever its content.
    QFile(m_root.filePath("system/applications/folvex.desktop")).open(QIODevice::WriteOnly);
    EXPECT_TRUE(Make().IsSupported());
}

TEST_F(XdgDefaultAppInstallerTest, ReadsTheFirstDefaultOfTheDefaultsSection) {
    QDir().mkpath(m_root.filePath("config"));
    struct Case {
        const char* list;
        bool isDefault;
    };
    // Only the first name listed for application/pdf in the defaults section counts:
    // "other.desktop;folvex.desktop;" gives false, and so does the same key under Added
    // Associations. Blanks around key and value and a missing last semicolon are accepted.
    for (const Case& c :
         {Case{"", false}, Case{"[Default Applications]\napplication/pdf=folvex.desktop;\n", true},
          Case{"[Default Applications]\napplication/pdf=other.desktop;folvex.desktop;\n", false},
          Case{"[Added Associations]\napplication/pdf=folvex.desktop;\n", false},
          Case{"[Default Applications]\ntext/plain=x.desktop\n application/pdf = folvex.desktop\n",
               true}}) {
        write(List(), c.list);
        EXPECT_EQ(Make().IsDefault(), c.isDefault) << c.list;
    }
}

TEST_F(XdgDefaultAppInstallerTest, WritingTheListKeepsEveryOtherAssociation) {
    QDir().mkpath(m_root.filePath("config"));
    write(List(),
          "[Added Associations]\napplication/pdf=other.desktop;\n"
          "[Default Applications]\ntext/plain=editor.desktop;\napplication/pdf=other.desktop;\n");
    // Both sections hold the application/pdf key, so a replacement that ignores sections would
    // also change Added Associations.
    auto installer = Make();
    ASSERT_TRUE(installer.RegisterInAssociationFile());
    EXPECT_TRUE(installer.CompleteRegistration());
    EXPECT_EQ(
        read(List()),
        "[Added Associations]\napplication/pdf=other.desktop;\n"
        "[Default Applications]\ntext/plain=editor.desktop;\napplication/pdf=folvex.desktop;\n");
}

// The list holds every application's defaults: with no room for the new one it stays whole.
TEST_F(XdgDefaultAppInstallerTest, AFullDiskKeepsTheListAsItWas) {
    // The small disk takes the place of the config folder, so the list lies on it.
    Folvex::Test::SmallDisk disk(m_root.filePath("config").toStdString());
    if (!disk.mounted()) GTEST_SKIP() << "mounting a small file system needs root";
    const QString list = "[Default Applications]\ntext/plain=editor.desktop;\n";
    write(List(), list);
    // Filled only after the list is stored, which itself needs room.
    ASSERT_TRUE(disk.LeaveFree(0));
    EXPECT_FALSE(Make().RegisterInAssociationFile());
    EXPECT_EQ(read(List()), list);
    // A temporary file left behind by the failed write would appear here.
    EXPECT_EQ(disk.Files(), std::vector<std::string>{"mimeapps.list"});
}

TEST_F(XdgDefaultAppInstallerTest, AMissingDesktopToolIsAFailureNotACrash) {
    EXPECT_FALSE(Make().RegisterWithDesktopTool());
    // No test step made the config folder, so registering has to create it.
    auto installer = Make();
    ASSERT_TRUE(installer.RegisterInAssociationFile()) << "creates the folder and the list";
    EXPECT_TRUE(installer.IsDefault());
}

}  // namespace
