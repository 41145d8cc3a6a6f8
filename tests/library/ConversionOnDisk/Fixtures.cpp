/*
 * Makes PDF and picture files in the fixture's temporary folder and reads page sizes back from
 * finished PDFs. Plain PDFs are built in code, and protected ones start as a plain PDF that qpdf
 * then encrypts. Sizes are parsed from the text that mutool prints.
 */
#include "Fixtures.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QRegularExpression>

#include "PdfFixture.h"
#include "Tools.h"

namespace Folvex::Test {

OnDiskFixture::OnDiskFixture() {
    EXPECT_TRUE(m_dir.isValid());
}

void OnDiskFixture::MakePdf(const QString& name, const std::vector<QSizeF>& pages) const {
    std::vector<FixturePage> fixturePages;
    for (const QSizeF& size : pages) {
        FixturePage page;
        page.width = size.width();
        page.height = size.height();
        page.text = "Page";
        fixturePages.push_back(page);
    }
    // On failure this returns from MakePdf only; the calling test or SetUp goes on.
    ASSERT_TRUE(WriteFile(path(name).toStdString(), BuildPdf(fixturePages)));
}

void OnDiskFixture::MakeProtectedPdf(const QString& name, const std::vector<QSizeF>& pages,
                                     const std::string& password) const {
    MakePdf("plain-" + name, pages);
    // The user password comes first and the owner password second, so "pw" goes with the owner
    // password "owner-pw". The unencrypted "plain-" file stays in the folder.
    const ToolResult result =
        RunTool("qpdf", {"--encrypt", password, "owner-" + password, "256", "--",
                         path("plain-" + name).toStdString(), path(name).toStdString()});
    ASSERT_EQ(result.exitCode, 0);
}

void OnDiskFixture::MakePicture(const QString& name, QSize pixels) const {
    QImage image(pixels, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    ASSERT_TRUE(image.save(path(name)));
}

std::vector<QSizeF> OnDiskFixture::PageSizes(const QString& file,
                                             const std::string& password) const {
    // Read by an independent tool, from the page boxes as written.
    const ToolResult pages = RunTool("mutool", {"pages", "-p", password, file.toStdString()});
    std::vector<QSizeF> sizes;
    if (pages.exitCode != 0) return sizes;
    static const QRegularExpression box(
        R"re(<MediaBox l="([-\d.]+)" b="([-\d.]+)" r="([-\d.]+)" t="([-\d.]+)")re");
    auto match = box.globalMatch(QString::fromStdString(pages.output));
    while (match.hasNext()) {
        const auto m = match.next();
        // Width is r minus l and height is t minus b, so a box from 50 to 350 across is 300 wide.
        sizes.emplace_back(m.captured(3).toDouble() - m.captured(1).toDouble(),
                           m.captured(4).toDouble() - m.captured(2).toDouble());
    }
    return sizes;
}

}  // namespace Folvex::Test
