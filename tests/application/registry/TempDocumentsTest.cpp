/*
 * Exercises the registry's temporary copies over one sequence: with no document open there is no
 * copy, then two documents of the same file name are copied in turn, one copy is removed by
 * request and the other by destroying the registry. The steps build on each other, since the copy
 * is taken from whichever tab is current.
 */
#include <QDir>
#include <QFile>

#include "Fixtures.h"
#include "RegistryFixture.h"
#include "documenthub/IPDFProvider.h"

using namespace RegistryFixtures;

TEST_F(RegistryTest, ATempCopyIsAnExportThatLeavesTheDocumentAsItWas) {
    EXPECT_TRUE(TempCopyOfCurrent().isEmpty());  // nothing open

    // Two folders let both documents be called report.pdf, while 3 and 2 pages tell their copies
    // apart.
    QDir().mkpath(Path("one"));
    QDir().mkpath(Path("two"));
    const QString a = Path("one/report.pdf");
    const QString b = Path("two/report.pdf");
    WritePdf(a, 3);
    WritePdf(b, 2);
    OpenAll({a, b});
    registry->switchTab(Url(a));
    // Set before copying, so the later check shows that the flag survives the copy.
    Model(a)->SetHasChanges(true);

    const QString copyOfA = TempCopyOfCurrent().toLocalFile();
    ASSERT_FALSE(copyOfA.isEmpty());
    EXPECT_TRUE(copyOfA.endsWith("/report.pdf"));
    EXPECT_FALSE(copyOfA.startsWith(Path("")));
    EXPECT_EQ(PagesInFile(copyOfA), 3);
    EXPECT_TRUE(registry->Features().tempDocuments.IsOwnTempCopy(copyOfA));
    // The document stays what it was: its own file, its key, its unsaved changes.
    EXPECT_TRUE(registry->isFileChanged(Url(a)));
    EXPECT_FALSE(Model(a)->containsTempDoc());
    EXPECT_EQ(registry->Features().engine->GetDocumentPath(Model(a)->GetDocumentId()).string(),
              a.toStdString());
    EXPECT_EQ(registry->getCurrentDocumentPath(), Url(a));

    registry->switchTab(Url(b));
    const QString copyOfB = TempCopyOfCurrent().toLocalFile();
    EXPECT_NE(copyOfB, copyOfA);  // the same name does not share a copy
    EXPECT_EQ(PagesInFile(copyOfB), 2);
    EXPECT_EQ(PagesInFile(copyOfA), 3);

    // Only copies made here are ever deleted.
    EXPECT_FALSE(registry->removeTempDoc(Url(a)));
    EXPECT_TRUE(QFile::exists(a));
    EXPECT_FALSE(registry->Features().tempDocuments.IsOwnTempCopy(a));
    EXPECT_TRUE(registry->removeTempDoc(Url(copyOfA)));
    EXPECT_FALSE(QFile::exists(copyOfA));
    EXPECT_FALSE(registry->Features().tempDocuments.IsOwnTempCopy(copyOfA));

    // copyOfB is the one copy left by now, as copyOfA was removed above.
    registry.reset();  // leftovers go with the registry
    EXPECT_FALSE(QFile::exists(copyOfB));
    EXPECT_TRUE(QFile::exists(a));
    EXPECT_TRUE(QFile::exists(b));
}
