/*
 * Checks where FoldersSettings takes the documents and images folders from and when it stores
 * them. Default folders are created on construction, a stored custom folder is taken as it is, and
 * changes reach the general store at destruction.
 */
#include <FolderSettingsProvider.h>
#include <FoldersSettings.h>

#include <QDir>

#include "AppFixture.h"

using Kestrix::PDF::Settings::FoldersSettings;
using Kestrix::PDF::Settings::Default::FolderSettingsProvider;

namespace {

using FoldersSettingsTest = AppFixture;

TEST_F(FoldersSettingsTest, DefaultFoldersAreCreatedInsideTheTemporaryHome) {
    const QString documents = FolderSettingsProvider::DefaultDocumentsFolder();
    // Ends the test before the recursive delete below if the folder lies outside the temporary
    // home.
    ASSERT_TRUE(documents.startsWith(TestHome().path())) << documents.toStdString();
    // The home is shared by the whole process, so an earlier test may already have created this
    // folder.
    QDir(documents).removeRecursively();
    FoldersSettings folders;
    EXPECT_TRUE(QDir(documents).exists());
    EXPECT_TRUE(QDir(documents + "/GettingStarted3").exists());
    EXPECT_TRUE(QDir(FolderSettingsProvider::DefaultImagesFolder()).exists());
    EXPECT_EQ(folders.getDocumentsFolder(), QUrl::fromLocalFile(documents));
}

TEST_F(FoldersSettingsTest, AMissingCustomFolderIsUsedButNotCreated) {
    const QString custom = TestHome().path() + "/gone/away";
    General()->SetString("lastDocumentsFolder", custom.toStdString());
    FoldersSettings folders;
    EXPECT_EQ(folders.getDocumentsFolder(), QUrl::fromLocalFile(custom));
    EXPECT_FALSE(QDir(custom).exists());
}

TEST_F(FoldersSettingsTest, KeepsTheFolderOfTheChosenFileAndWritesItAtTheEnd) {
    {
        FoldersSettings folders;
        // The setter takes the URL of a file and keeps its folder: /t/Doc/x.pdf leaves /t/Doc.
        folders.setDocumentsFolder(QUrl("file:///t/Doc/x.pdf"));
        folders.setImagesFolder(QUrl("file:///t/Pic/y.png"));
        EXPECT_EQ(folders.getDocumentsFolder(), QUrl("file:///t/Doc"));
        folders.setImagesFolder(QUrl("https://example.com/z.png"));  // not a local file: ignored
        EXPECT_EQ(folders.getImagesFolder(), QUrl("file:///t/Pic"));
        // Getting the fallback back shows that the key is still absent while the object lives.
        EXPECT_EQ(General()->GetString("lastDocumentsFolder", "unset"), "unset");
    }
    EXPECT_EQ(General()->GetString("lastDocumentsFolder", ""), "/t/Doc");
    EXPECT_EQ(General()->GetString("lastImagesFolder", ""), "/t/Pic");
    FoldersSettings next;
    EXPECT_EQ(next.getDocumentsFolder(), QUrl("file:///t/Doc"));
}

}  // namespace
