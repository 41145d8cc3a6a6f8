/*
 * Checks what the registry passes on: page model errors to QML, the getting-started report to the
 * statistics, and zoom requests to the page model of a document. The tests drive the fixture's
 * registry, then compare its ordered log or the content scale of the models.
 */
#include <QDir>

#include "Fixtures.h"
#include "RegistryFixture.h"
#include "model/DocumentView.h"
#include "model/PagesModel.h"

using namespace RegistryFixtures;

TEST_F(RegistryTest, PageModelErrorsReachQmlWithTheFileNamedAsOnDisk) {
    const QString odd = Path("#1 draft?.pdf");
    const QString longName = Path("a-very-long-file-name-that-exceeds-forty-characters.png");
    // The slots are called by name through the meta-object. Within one thread such a call runs
    // directly, so the log is complete when the last one returns.
    QMetaObject::invokeMethod(registry.get(), "onAppendError", Q_ARG(QString, odd));
    QMetaObject::invokeMethod(registry.get(), "onFileExistsError", Q_ARG(QString, longName),
                              Q_ARG(QUrl, Url(Path("out.png"))), Q_ARG(int, 2));
    QMetaObject::invokeMethod(registry.get(), "onUnsupportedFormatError", Q_ARG(QString, odd),
                              Q_ARG(QString, "Unsupported image"));
    QMetaObject::invokeMethod(registry.get(), "onUnknownError");
    QMetaObject::invokeMethod(registry.get(), "onFileSaveError");

    // Append and format errors carry the whole path, while the file-exists text carries only the
    // shortened name. A "#" or "?" in the name must come through intact.
    EXPECT_EQ(log, QStringList({
                       "appendError " + odd,
                       "fileExistsError a-very-long-file-name-that-exc...png already exists " +
                           Path("out.png") + " 2",
                       "documentOpenFailed " + odd + " Unsupported image",
                       "errorDialogRequested An error has occurred while processing the file.",
                       "TrackError 4",
                       "errorDialogRequested Can't save changes to this file.\nTry to save to "
                       "another\nfile or folder.",
                   }));
}

TEST_F(RegistryTest, TheGettingStartedDocumentIsReportedOnlyFromTheOpeningBatch) {
    QDir().mkpath(GettingStartedFolder());
    const QString start = GettingStartedFolder() + "Getting Started.pdf";
    WritePdf(start);

    Open(start, "MENU");
    // The report comes just before the end of the batch, so only the last two entries are
    // compared.
    EXPECT_EQ(log.mid(log.size() - 2),
              QStringList({"TrackOpenGettingStarted", "allDocumentsOpened"}));
    EXPECT_TRUE(registry->isGettingStarted());

    // Closed first, so that the next request really opens the document again, this time outside
    // the batch.
    registry->closeModel(Url(start));
    log.clear();
    registry->openDocumentWithPassword({{"url", Url(start)}});
    WaitForOpenings();
    EXPECT_FALSE(log.contains("TrackOpenGettingStarted"));
    // The document is still recognised by its path, though its opening was not reported.
    EXPECT_TRUE(registry->IsGettingStarted(start));
    EXPECT_FALSE(registry->IsGettingStarted(Path("other.pdf")));
}

TEST_F(RegistryTest, ZoomGoesToItsDocumentOrElseTheCurrentOne) {
    const QString a = Path("a.pdf");
    const QString b = Path("b.pdf");
    WritePdf(a);
    WritePdf(b);
    OpenAll({a, b});  // b is current now
    registry->switchTab(Url(a));
    registry->closeModel(Url(b));
    registry->switchTab(Url(b));  // closed: a stays current
    // Zoom is asked in percent: 150 becomes a scale of 1.5. Without a URL it goes to the current
    // document.
    registry->ChangeContentZoomRequested(150);

    auto* model =
        qobject_cast<Kestrix::PDF::PagesModel*>(registry->getModel(Url(a)).value<QObject*>());
    ASSERT_TRUE(model);
    EXPECT_DOUBLE_EQ(model->View().GetScaleData().contentScale, 1.5);

    registry->switchTab(QUrl());  // a start page: no current document
    registry->ChangeContentZoomRequested(50);
    // With no current document the 50 is dropped, and the last document used keeps its 1.5.
    EXPECT_DOUBLE_EQ(model->View().GetScaleData().contentScale, 1.5);

    // A tab refitting while another is current, or after its document closed.
    const QString c = Path("c.pdf");
    WritePdf(c);
    OpenAll({c});
    // The URL wins over the current document, which is c here.
    registry->ChangeContentZoomRequested(80, Url(a));
    EXPECT_DOUBLE_EQ(model->View().GetScaleData().contentScale, 0.8);
    auto* current =
        qobject_cast<Kestrix::PDF::PagesModel*>(registry->getModel(Url(c)).value<QObject*>());
    ASSERT_TRUE(current);
    const double currentScale = current->View().GetScaleData().contentScale;
    // b is closed, so the request is dropped and does not fall back to c. The scale of c is read
    // beforehand because its starting value is not fixed by the test.
    registry->ChangeContentZoomRequested(120, Url(b));
    EXPECT_DOUBLE_EQ(current->View().GetScaleData().contentScale, currentScale);
    EXPECT_DOUBLE_EQ(model->View().GetScaleData().contentScale, 0.8);
}
