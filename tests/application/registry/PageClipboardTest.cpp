#include "Fixtures.h"
#include "RegistryFixture.h"

using namespace RegistryFixtures;

TEST_F(RegistryTest, PastedPagesAreTheCopiesTakenAtCopyTime) {
    const QString a = Path("a.pdf");
    const QString b = Path("b.pdf");
    WritePagesOfWidths(a, 100, 3);
    WritePagesOfWidths(b, 200, 5);
    OpenAll({a, b});
    registry->switchTab(Url(a));
    registry->copyPages({0, 2});
    registry->closeModel(Url(a));  // the copies outlive their source
    registry->switchTab(Url(b));
    log.clear();

    registry->pastePages(4);  // after the last page
    registry->pastePages(0);  // the clipboard still holds the same pages
    EXPECT_EQ(PageWidths(b), QList<int>({200, 100, 102, 201, 202, 203, 204, 100, 102}));
    EXPECT_EQ(log, QStringList({"selectChanged 5 2", "selectChanged 1 2"}));

    // A second copy replaces the first.
    registry->copyPages({3});
    registry->pastePages(-1);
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
    EXPECT_EQ(log, QStringList());
    EXPECT_EQ(PageWidths(b), QList<int>({200, 201}));
}

TEST_F(RegistryTest, WithoutACurrentDocumentPageCommandsTouchNoDocument) {
    const QString b = Path("b.pdf");
    WritePagesOfWidths(b, 200, 2);
    Open(b);
    registry->copyPages({0});
    registry->switchTab(QUrl());  // a start page
    log.clear();

    registry->pastePages(0);
    registry->copyPages({1});
    registry->appendFiles({{"urls", QVariant::fromValue(QList<QUrl>{Url(b)})}});
    registry->enterPreviewMode();
    EXPECT_EQ(log, QStringList());
    EXPECT_EQ(PageWidths(b), QList<int>({200, 201}));
    EXPECT_EQ(registry->GetDocumentTabs().size(), 1u);
}
