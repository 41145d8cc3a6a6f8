/*
 * Exercises a recent-files store that keeps a preview image on disk for its entries, and checks
 * that files and list stay in step. The fixture empties the preview folder before and after a
 * test, and stores opened in the same test share one in-memory settings object, so a later store
 * reads what an earlier one left. Previews reach the store through a delivery function, which a
 * test may call at once or hold back until the entry or the store is gone.
 */
#include <gtest/gtest.h>

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QSignalSpy>
#include <QStandardPaths>
#include <map>
#include <memory>

#include "MemorySettings.h"
#include "recentdocstore/ImagedFileManager.h"

using Kestrix::PDF::ImagedFileManager;
using Kestrix::PDF::Testing::MemorySettings;

namespace {

class ImagedFileManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Must come before folder() is asked: without test mode the standard location is the
        // user's real one, and the removal below would delete real data.
        QStandardPaths::setTestModeEnabled(true);
        QDir(folder()).removeRecursively();
    }
    void TearDown() override { QDir(folder()).removeRecursively(); }

    static QString folder() {
        return QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation) +
               "/RecentFiles";
    }

    std::shared_ptr<MemorySettings> settings = std::make_shared<MemorySettings>();
};

QImage RedImage() {
    QImage image(4, 3, QImage::Format_RGB32);
    image.fill(Qt::red);
    return image;
}

void Preview(const QString&, const ImagedFileManager::PreviewDelivery& deliver) {
    deliver(RedImage());
}

}  // namespace

TEST_F(ImagedFileManagerTest, KeepsAPreviewFilePerEntry) {
    {
        ImagedFileManager store(settings, 2);
        EXPECT_TRUE(QDir(folder()).exists());
        store.SetImageGetCallback(&Preview);
        QSignalSpy added(&store, &ImagedFileManager::FileAdded);
        QSignalSpy removed(&store, &ImagedFileManager::FileRemoved);

        store.Add("/a.pdf");
        store.Add("/b.pdf");
        // The newest entry comes first, so after two adds /a.pdf sits at index 1.
        const QString previewOfA = store.GetPreviewPath(1);
        EXPECT_EQ(QImage(previewOfA).size(), QSize(4, 3));
        store.Add("/c.pdf");  // over the limit: /a.pdf and its preview go
        EXPECT_EQ(store.FilesCount(), 2u);
        EXPECT_EQ(store.GetDocumentPath(1), "/b.pdf");
        EXPECT_FALSE(QFile::exists(previewOfA));
        EXPECT_EQ(added.count(), 3);
        EXPECT_EQ(removed.count(), 0);

        store.Remove("/missing.pdf");
        EXPECT_EQ(removed.count(), 0);
        EXPECT_TRUE(store.GetDocumentPath(-1).isNull());
        EXPECT_TRUE(store.GetPreviewPath(2).isNull());
    }
    // The inner block has destroyed the first store by now, so this one sees just the settings and
    // the preview files left behind.
    ImagedFileManager reopened(settings, 2);
    EXPECT_EQ(reopened.GetDocumentPath(0), "/c.pdf");
    EXPECT_TRUE(QFile::exists(reopened.GetPreviewPath(0)));
    QSignalSpy removed(&reopened, &ImagedFileManager::FileRemoved);
    reopened.Clear();
    // Two entries are cleared, yet one signal is expected for the whole list.
    EXPECT_EQ(removed.count(), 1);
    EXPECT_TRUE(QDir(folder()).isEmpty());
}

// Previews are rendered without the store waiting: one that comes after its entry left the list,
// or after the store went, leaves no file behind.
TEST_F(ImagedFileManagerTest, APreviewThatComesLateIsKeptOnlyForAListedEntry) {
    std::map<QString, ImagedFileManager::PreviewDelivery> asked;
    auto store = std::make_unique<ImagedFileManager>(settings, 1);
    store->SetImageGetCallback(
        [&](const QString& path, ImagedFileManager::PreviewDelivery deliver) {
            // Keeping the delivery instead of calling it lets the test choose the moment at which
            // the preview arrives.
            asked[path] = std::move(deliver);
        });
    store->Add("/a.pdf");
    const QString previewOfA = store->GetPreviewPath(0);
    EXPECT_FALSE(QFile::exists(previewOfA)) << "not before it came";
    asked["/a.pdf"](RedImage());
    EXPECT_EQ(QImage(previewOfA).size(), QSize(4, 3));

    store->Add("/b.pdf");
    store->Add("/c.pdf");  // over the limit: /b.pdf goes before its preview came
    asked["/b.pdf"](RedImage());
    const QString previewOfC = store->GetPreviewPath(0);
    // The delivery for /c.pdf outlives the store here; calling it afterwards must neither touch
    // the destroyed store nor write a file.
    store.reset();
    asked["/c.pdf"](RedImage());
    EXPECT_EQ(QDir(folder()).entryList(QDir::Files), QStringList{})
        << "a.pdf left the list, the other previews came too late";
    EXPECT_FALSE(QFile::exists(previewOfC));
}

TEST_F(ImagedFileManagerTest, StoredPreviewNamesCannotReachOtherFiles) {
    // SetUp removed this folder, and it has to exist again before a path leading through it can be
    // opened.
    QDir().mkpath(folder());
    const QString victim = QDir(folder()).absoluteFilePath("../victim.txt");
    QFile(victim).open(QIODevice::WriteOnly);

    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream.setVersion(QDataStream::Qt_5_12);
    // Two pairs are stored: one whose preview name leads out of the folder and one with a plain
    // name. One entry is expected to survive loading.
    stream << qint32(2) << QString("/a.pdf") << QString("../victim.txt") << QString("/b.pdf")
           << QString("123.png");
    settings->bytes["recentFiles"] = Kestrix::App::Bytes(bytes.begin(), bytes.end());

    ImagedFileManager store(settings, 12);
    EXPECT_EQ(store.FilesCount(), 1u);
    store.Clear();
    EXPECT_TRUE(QFile::exists(victim));
    QFile::remove(victim);
}
