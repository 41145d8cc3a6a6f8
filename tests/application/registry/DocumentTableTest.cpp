#include <QQmlContext>
#include <QQmlExpression>
#include <QSignalSpy>

#include "Fixtures.h"
#include "RegistryFixture.h"
#include "model/PagesModel.h"
#include "model/Preview.h"

using namespace RegistryFixtures;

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

TEST_F(RegistryTest, ModelsAreReachableExactlyWhileTheirDocumentIsOpen) {
    const QString a = Path("a.pdf");
    WritePdf(a, 2);
    EXPECT_FALSE(registry->getModel(Url(a)).isValid());

    Open(a);
    EXPECT_TRUE(Published(a));
    EXPECT_TRUE(registry->getModel(Url(a)).value<QObject*>());
    EXPECT_FALSE(registry->getModel(Url(Path("unknown.pdf"))).isValid());

    registry->closeModel(Url(a));
    EXPECT_FALSE(Published(a));
    EXPECT_FALSE(registry->getModel(Url(a)).isValid());
    EXPECT_EQ(log.last(), "addToRecent " + a);  // a closed file goes to the recent list

    Open(a);  // and can be opened again
    EXPECT_TRUE(Published(a));
    registry->tabOpenFailed(Url(a));
    EXPECT_FALSE(Published(a));
    EXPECT_TRUE(registry->Features().documents.GetDocumentTabs().empty());
}

TEST_F(RegistryTest, ContextPropertiesComeAndGoWithTheirDocuments) {
    const QString a = Path("a.pdf");
    WritePdf(a);
    EXPECT_EQ(qml.rootContext()->contextProperty("modelController").value<QObject*>(),
              registry.get());
    EXPECT_TRUE(qml.rootContext()->contextProperty("convertationController").value<QObject*>());

    Open(a);
    QQmlExpression reach(
        qml.rootContext(), nullptr,
        "modelController.getModel(url) ? modelController.getModel(url).rowCount() : -1");
    qml.rootContext()->setContextProperty("url", Url(a));
    EXPECT_EQ(reach.evaluate().toInt(), 1);

    registry->closeModel(Url(a));
    EXPECT_EQ(reach.evaluate().toInt(), -1);

    Open(a);
    registry.reset();  // a QML engine that outlives the registry keeps none of its models
    EXPECT_FALSE(Published(a));
}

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
