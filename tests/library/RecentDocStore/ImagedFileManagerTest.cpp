#include <gtest/gtest.h>

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QSignalSpy>
#include <QStandardPaths>

#include "MemorySettings.h"
#include "recentdocstore/ImagedFileManager.h"

using Kestrix::PDF::ImagedFileManager;
using Kestrix::PDF::Testing::MemorySettings;

namespace {

class ImagedFileManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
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

QImage Preview(const QString&) {
    QImage image(4, 3, QImage::Format_RGB32);
    image.fill(Qt::red);
    return image;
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
    ImagedFileManager reopened(settings, 2);
    EXPECT_EQ(reopened.GetDocumentPath(0), "/c.pdf");
    EXPECT_TRUE(QFile::exists(reopened.GetPreviewPath(0)));
    QSignalSpy removed(&reopened, &ImagedFileManager::FileRemoved);
    reopened.Clear();
    EXPECT_EQ(removed.count(), 1);
    EXPECT_TRUE(QDir(folder()).isEmpty());
}

TEST_F(ImagedFileManagerTest, StoredPreviewNamesCannotReachOtherFiles) {
    QDir().mkpath(folder());
    const QString victim = QDir(folder()).absoluteFilePath("../victim.txt");
    QFile(victim).open(QIODevice::WriteOnly);

    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream.setVersion(QDataStream::Qt_5_12);
    stream << qint32(2) << QString("/a.pdf") << QString("../victim.txt") << QString("/b.pdf")
           << QString("123.png");
    settings->bytes["recentFiles"] = Kestrix::App::Bytes(bytes.begin(), bytes.end());

    ImagedFileManager store(settings, 12);
    EXPECT_EQ(store.FilesCount(), 1u);
    store.Clear();
    EXPECT_TRUE(QFile::exists(victim));
    QFile::remove(victim);
}
