/*
 * Checks the size of the preview image made for a path, whether its document is open, closed,
 * protected or missing.
 */
#include <QFile>
#include <QImage>

#include "Fixtures.h"
#include "RegistryFixture.h"

using namespace RegistryFixtures;

TEST_F(RegistryTest, PreviewsRenderTheFirstPageAtItsPointSize) {
    const QString closed = Path("closed.pdf");
    const QString open = Path("open.pdf");
    const QString locked = Path("locked.pdf");
    WriteOnePagePdf(closed, "0 0 595.3 841.9");
    WritePdf(open, 1, {300, 200});
    WriteEncryptedPdf(locked, "pw");
    Open(open);

    // The fraction is cut off, not rounded: 841.9 gives 841.
    EXPECT_EQ(DocumentPreview(closed).size(), QSize(595, 841));
    EXPECT_EQ(DocumentPreview(open).size(), QSize(300, 200));
    EXPECT_TRUE(DocumentPreview(locked).isNull());
    EXPECT_TRUE(DocumentPreview(Path("gone.pdf")).isNull());
    EXPECT_EQ(registry->Features().documents.GetDocumentTabs(),
              std::vector<QString>{open});  // still open
}

TEST_F(RegistryTest, AHugePageGivesAPreviewOfCappedSize) {
    const QString poster = Path("poster.pdf");
    WriteOnePagePdf(poster, "0 0 14400 7200");
    // The longer side is capped at 1024 and the ratio kept: 7200 * 1024 / 14400 = 512.
    EXPECT_EQ(DocumentPreview(poster).size(), QSize(1024, 512));
}
