/*
 * Writes a 60-page PDF, runs the built program on it as a separate process and judges the run by
 * its log alone. The log must hold no QML error from the listed view components. The constructor
 * lines counted in it show how many page and thumbnail items were made.
 */
#include <gtest/gtest.h>

#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QTemporaryDir>

namespace {

constexpr int kPages = 60;

const QString kPageItemMade = "PageItem::PageItem(QQuickItem*)";
const QString kThumbnailMade = "PageListItem::PageListItem(QQuickItem*)";

// Runs the built program on a document under the offscreen platform until its log shows a page
// and a thumbnail made, then ends it as a logout does, and returns its log.
QString RunOnDocument(const QTemporaryDir& home, const QString& pdf) {
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", home.path());
    env.insert("XDG_CONFIG_HOME", home.filePath("config"));
    env.insert("XDG_DATA_HOME", home.filePath("data"));
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("QT_QUICK_BACKEND", "software");
    env.insert("QT_FONT_DPI", "96");
    env.insert("GLOG_logtostderr", "1");
    process.setProcessEnvironment(env);
    // waitForReadyRead watches only the current read channel, and glog is told above to write to
    // stderr.
    process.setReadChannel(QProcess::StandardError);
    process.start(FOLVEX_EXECUTABLE, {pdf});
    QString log;
    // The 90 seconds bound each wait for output, not the whole loop; silence that long or the
    // program's exit also ends it.
    while (process.waitForReadyRead(90000)) {
        log += QString::fromUtf8(process.readAllStandardError());
        if (log.contains(kPageItemMade) && log.contains(kThumbnailMade)) break;
    }
    process.terminate();
    if (!process.waitForFinished(90000)) {
        process.kill();
        process.waitForFinished();
        // An empty log tells the caller that the program had to be killed.
        return {};
    }
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 0);
    // Output written during shutdown is kept too, so errors logged there are also found.
    return log + QString::fromUtf8(process.readAllStandardError());
}

TEST(PageViewSmoke, ALongDocumentShowsOnlyThePagesInViewWithoutQmlErrors) {
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const QString pdf = home.filePath("long.pdf");
    {
        // Leaving this scope ends the painter, then the writer, which completes the file before
        // the program opens it.
        QPdfWriter writer(pdf);
        QPainter painter(&writer);
        for (int i = 0; i < kPages; ++i) {
            if (i > 0) writer.newPage();
            painter.drawText(500, 500, QString("Page %1").arg(i + 1));
        }
    }
    const QString log = RunOnDocument(home, pdf);
    ASSERT_FALSE(log.isEmpty()) << "the program did not finish";
    for (const char* file :
         {"PagesView", "PagesMouseArea", "PreviewArea", "PreviewList", "PreviewItem", "Thumbnail",
          "HidePreviewButton", "FspSideBar", "FspSideBarElement"})
        EXPECT_FALSE(log.contains(QString("qrc:/components/elements/%1.qml:").arg(file)))
            << log.toStdString();
    const int pageItems = log.count(kPageItemMade);
    const int thumbnails = log.count(kThumbnailMade);
    EXPECT_GT(pageItems, 0) << log.toStdString();
    EXPECT_GT(thumbnails, 0);
    // Only delegates near the viewport exist, so only their pages are rendered and held.
    EXPECT_LT(pageItems, kPages / 4);
    // 60 / 4 is 15, so at most 14 pass.
    EXPECT_LT(thumbnails, kPages / 4);
}

}  // namespace
