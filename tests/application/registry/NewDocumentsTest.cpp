#include <QDir>
#include <QFile>
#include <QTest>

#include "DocumentKeys.h"
#include "Fixtures.h"
#include "RegistryFixture.h"
#include "SettingsController.h"

using namespace RegistryFixtures;
using Kestrix::PDF::DefaultDocumentsFolderPath;

namespace {
QString NewFileKey(int number) {
    return DefaultDocumentsFolderPath() + QString("New file %1.pdf").arg(number);
}
}  // namespace

TEST_F(RegistryTest, NewDocumentsTakeTheNextFreeNumberAndOneBlankA4Page) {
    registry->createNewDocument();
    registry->createNewDocument();
    registry->createNewDocument();
    EXPECT_EQ(log, QStringList()) << "the documents come once the engine made them";
    EXPECT_TRUE(registry->Features().steps.IsBusy());
    WaitForActions();
    EXPECT_EQ(log,
              QStringList({"documentOpened " + NewFileKey(0), "documentOpened " + NewFileKey(1),
                           "documentOpened " + NewFileKey(2)}));
    EXPECT_EQ(PageWidths(NewFileKey(1)), QList<int>{595});
    ASSERT_TRUE(Model(NewFileKey(1)));
    EXPECT_TRUE(Model(NewFileKey(1))->containsTempDoc());
    EXPECT_FALSE(QFile::exists(NewFileKey(1)));  // nothing is written until the first save

    // Numbers are not reused, and one whose file exists (saved in an earlier run) is skipped.
    registry->closeModel(Url(NewFileKey(1)));
    QDir().mkpath(DefaultDocumentsFolderPath());
    WritePdf(NewFileKey(4), 3);
    log.clear();
    registry->createNewDocument();
    registry->createNewDocument();
    WaitForActions();
    EXPECT_EQ(log,
              QStringList({"documentOpened " + NewFileKey(3), "documentOpened " + NewFileKey(5)}));
    EXPECT_EQ(registry->Features().documents.GetDocumentTabs().size(), 4u);
}

TEST_F(RegistryTest, NoNewDocumentIsMadeWhileTwentyAreOpen) {
    QStringList paths;
    for (int i = 0; i < Kestrix::PDF::ModelController::kMaxOpenDocuments; ++i) {
        paths << Path(QString("doc%1.pdf").arg(i));
        WritePdf(paths.last());
    }
    OpenAll(paths);
    log.clear();
    registry->createNewDocument();
    WaitForActions();
    EXPECT_EQ(log, QStringList({"errorDialogRequested Close one or more tabs to open another "
                                "document."}));

    // The refusal used no number.
    registry->closeModel(Url(paths.first()));
    log.clear();
    registry->createNewDocument();
    WaitForActions();
    EXPECT_EQ(log, QStringList({"documentOpened " + NewFileKey(0)}));

    // A file that opens while a new document is being made takes the last place first.
    registry->closeModel(Url(paths[1]));
    log.clear();
    registry->openDocument({{"url", Url(paths[1])}});
    registry->createNewDocument();
    WaitForOpenings();
    WaitForActions();
    EXPECT_EQ(registry->Features().documents.GetDocumentTabs().size(), 20u);
    EXPECT_EQ(log.filter("documentOpened"), QStringList{"documentOpened " + paths[1]});
    EXPECT_TRUE(
        log.contains("errorDialogRequested Close one or more tabs to open another "
                     "document."));
}

TEST_F(RegistryTest, ANewDocumentThatCannotBeShownIsReportedAndUsesNoNumber) {
    // Without a QML engine no page model can be published.
    Kestrix::PDF::ModelController detached(
        Kestrix::PDF::WindowServices{},
        std::make_shared<Kestrix::PDF::Settings::SettingsController>(), nullptr, nullptr, nullptr,
        nullptr);
    QStringList reported;
    QObject::connect(&detached, &Kestrix::PDF::ModelController::createNewFileError,
                     [&] { reported << "createNewFileError"; });
    QObject::connect(&detached, &Kestrix::PDF::ModelController::documentOpened,
                     [&](const QUrl& url) { reported << "documentOpened " + url.toLocalFile(); });
    const auto settled = [&detached] { return !detached.Features().steps.IsBusy(); };
    detached.createNewDocument();
    EXPECT_TRUE(QTest::qWaitFor(settled, 60000));
    EXPECT_EQ(reported, QStringList({"createNewFileError"}));

    QQmlApplicationEngine engine;
    detached.AttachToQmlEngine(&engine);
    detached.createNewDocument();
    EXPECT_TRUE(QTest::qWaitFor(settled, 60000));
    EXPECT_EQ(reported.value(1), "documentOpened " + NewFileKey(0));
}
