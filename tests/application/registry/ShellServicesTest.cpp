#include <QFile>
#include <QImage>
#include <QSignalSpy>

#include "Fixtures.h"
#include "RegistryFixture.h"
#include "model/PagesModel.h"
#include "model/Preview.h"

using namespace RegistryFixtures;

TEST_F(RegistryTest, RestoringTabsSkipsLostFilesSilentlyAndNeverDoublesATab) {
    const QString a = Path("a.pdf");
    const QString b = Path("b.pdf");
    const QString c = Path("c.pdf");
    WritePdf(a);
    WritePdf(b);
    WritePdf(c);
    Open(c);  // e.g. handed over on the command line before the session is restored
    log.clear();

    registry->SetDocumentTabs({a, Path("gone.pdf"), c, b});
    WaitForOpenings();

    EXPECT_EQ(log, QStringList({"documentOpened " + a, "documentOpened " + b}));
    EXPECT_EQ(registry->GetDocumentTabs().size(), 3u);
    EXPECT_TRUE(FileOpenedEvents().size() == 1u);  // restoring is no opening by the user

    log.clear();
    registry->SetCurrentDoc(b);
    WaitForOpenings();
    registry->CreateRecentEntry(c);
    EXPECT_EQ(log, QStringList({"tabSwitchRequested " + b, "addToRecent " + c}));
}

TEST_F(RegistryTest, TabListRoundTripsThroughTheNextRun) {
    const QString a = Path("a.pdf");
    const QString b = Path("b.pdf");
    WritePdf(a);
    WritePdf(b);
    OpenAll({a, b});
    const std::vector<QString> saved = registry->GetDocumentTabs();
    ASSERT_EQ(saved.size(), 2u);
    for (const QString& path : saved) registry->closeModel(Url(path));
    log.clear();

    registry->SetDocumentTabs(saved);
    WaitForOpenings();
    EXPECT_EQ(log.size(), 2);
    auto restored = registry->GetDocumentTabs();
    std::sort(restored.begin(), restored.end());
    EXPECT_EQ(restored, (std::vector<QString>{a, b}));
}

TEST_F(RegistryTest, PreviewsRenderTheFirstPageAtItsPointSize) {
    const QString closed = Path("closed.pdf");
    const QString open = Path("open.pdf");
    const QString locked = Path("locked.pdf");
    WriteOnePagePdf(closed, "0 0 595.3 841.9");
    WritePdf(open, 1, {300, 200});
    WriteEncryptedPdf(locked, "pw");
    Open(open);

    EXPECT_EQ(DocumentPreview(closed).size(), QSize(595, 841));
    EXPECT_EQ(DocumentPreview(open).size(), QSize(300, 200));
    EXPECT_TRUE(DocumentPreview(locked).isNull());
    EXPECT_TRUE(DocumentPreview(Path("gone.pdf")).isNull());
    EXPECT_EQ(registry->GetDocumentTabs(), std::vector<QString>{open});  // still open
}

TEST_F(RegistryTest, AHugePageGivesAPreviewOfCappedSize) {
    const QString poster = Path("poster.pdf");
    WriteOnePagePdf(poster, "0 0 14400 7200");
    EXPECT_EQ(DocumentPreview(poster).size(), QSize(1024, 512));
}

namespace {
// The thumbnail box of the first page once its size has arrived from the engine, shown as its
// tab shows it (documents in hidden tabs, and those whose view has not chosen its zoom yet,
// render nothing).
QSize ThumbnailOfFirstPage(Kestrix::PDF::ModelController& registry, const QUrl& url) {
    registry.switchTab(url);
    auto* model = qobject_cast<Kestrix::PDF::PagesModel*>(registry.getModel(url).value<QObject*>());
    if (!model) return {};
    model->zoomChosen();
    auto preview = model->data(model->index(0), Kestrix::PDF::PagesModel::PreviewDataRole)
                       .value<Kestrix::PDF::UI::Preview>();
    QSignalSpy sized(&preview, &Kestrix::PDF::UI::Preview::SizeChanged);
    preview.Activate();
    preview.GetImage();  // a shown thumbnail asks for its image
    if (preview.GetSize().isEmpty()) sized.wait(5000);
    const QSize size = preview.GetSize();
    preview.Deactivate();
    return size;
}
}  // namespace

TEST_F(RegistryTest, ThumbnailSidesApplyToDocumentsOpenedAfterwards) {
    const QString early = Path("early.pdf");
    const QString later = Path("later.pdf");
    WritePdf(early, 1, {842, 595});
    WritePdf(later, 1, {842, 595});

    registry->setPreviewRenderSides(-1, -1);  // the window has not told its sides yet
    Open(early);
    registry->setPreviewRenderSides(200, 150);
    Open(later);

    EXPECT_EQ(ThumbnailOfFirstPage(*registry, Url(early)), QSize(162, 114));
    EXPECT_EQ(ThumbnailOfFirstPage(*registry, Url(later)), QSize(200, 141));
}
