#include <QCoreApplication>
#include <QFile>

#include "Fixtures.h"
#include "HeavyPdf.h"
#include "RegistryFixture.h"
#include "documenthub/IPDFProvider.h"

using namespace RegistryFixtures;

TEST_F(RegistryTest, PastedPagesAreTheCopiesTakenAtCopyTime) {
    const QString a = Path("a.pdf");
    const QString b = Path("b.pdf");
    WritePagesOfWidths(a, 100, 3);
    WritePagesOfWidths(b, 200, 5);
    OpenAll({a, b});
    registry->switchTab(Url(a));
    registry->copyPages({0, 2});
    registry->closeModel(Url(a));  // before the copy was made: the copies outlive their source
    registry->switchTab(Url(b));
    log.clear();

    registry->pastePages(4);  // after the last page
    registry->pastePages(0);  // the clipboard still holds the same pages
    WaitForActions();
    EXPECT_EQ(PageWidths(b), QList<int>({200, 100, 102, 201, 202, 203, 204, 100, 102}));
    EXPECT_EQ(log, QStringList({"selectChanged 5 2", "selectChanged 1 2"}));

    // A second copy replaces the first.
    registry->copyPages({3});
    registry->pastePages(-1);
    WaitForActions();
    EXPECT_EQ(PageWidths(b).mid(0, 2), QList<int>({201, 200}));
}

TEST_F(RegistryTest, PastingWithNothingToPasteChangesNothing) {
    const QString b = Path("b.pdf");
    WritePagesOfWidths(b, 200, 2);
    Open(b);
    log.clear();

    registry->pastePages(0);   // nothing copied yet
    registry->copyPages({7});  // no such page: nothing is held
    registry->pastePages(0);
    registry->copyPages({0});
    registry->pastePages(5);  // no such place
    registry->pastePages(-2);
    WaitForActions();
    EXPECT_EQ(log, QStringList());
    EXPECT_EQ(PageWidths(b), QList<int>({200, 201}));
}

TEST_F(RegistryTest, WithoutACurrentDocumentPageCommandsTouchNoDocument) {
    const QString b = Path("b.pdf");
    WritePagesOfWidths(b, 200, 2);
    Open(b);
    registry->copyPages({0});
    WaitForActions();
    registry->switchTab(QUrl());  // a start page
    log.clear();

    registry->pastePages(0);
    registry->copyPages({1});
    WaitForActions();
    registry->appendFiles({{"urls", QVariant::fromValue(QList<QUrl>{Url(b)})}});
    registry->enterPreviewMode();
    EXPECT_EQ(log, QStringList());
    EXPECT_EQ(PageWidths(b), QList<int>({200, 201}));
    EXPECT_EQ(registry->Features().documents.GetDocumentTabs().size(), 1u);
}

// While the worker draws a slow page, the copy is queued before the closing of its source: the
// pages still come into the clipboard.
TEST_F(RegistryTest, ACopyAskedForBeforeItsSourceClosesIsMadeWhileAPageDraws) {
    const QString a = Path("a.pdf");
    const QString b = Path("b.pdf");
    const QString heavy = Path("heavy.pdf");
    WritePagesOfWidths(a, 100, 2);
    WritePagesOfWidths(b, 200, 1);
    {
        QFile file(heavy);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray::fromStdString(Folvex::Test::BuildHeavyPdf(1, 30, 4)));
    }
    OpenAll({heavy, a, b});
    auto drawn =
        registry->Features().engine->GeneratePageImage(Model(heavy)->GetDocumentId(), 0, 612, 792);
    registry->switchTab(Url(a));
    registry->copyPages({1});
    registry->closeModel(Url(a));
    // As the program's event loop does at once: the closed document's model goes.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    registry->switchTab(Url(b));
    registry->pastePages(0);
    WaitForActions();
    EXPECT_EQ(PageWidths(b), QList<int>({200, 101}));
    drawn.wait();
}
