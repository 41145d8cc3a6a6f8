/*
 * Writes PDF files into a temporary folder and opens them in the hub, waiting for each answer, so
 * tests can work with plain values.
 */
#include "SlideShowFixtures.h"

namespace Folvex::Test {

std::int64_t HubDocuments::Open(const std::vector<std::pair<double, double>>& sizes) {
    std::vector<FixturePage> pages;
    for (const auto& [width, height] : sizes) {
        FixturePage page;
        page.width = width;
        page.height = height;
        page.blueBox = {0, 0, width, height};
        pages.push_back(page);
    }
    // The counter gives doc1.pdf, doc2.pdf and so on, so a further document doesn't overwrite one
    // already open.
    const std::string path = m_dir.filePath(QString("doc%1.pdf").arg(++m_files)).toStdString();
    EXPECT_TRUE(WriteFile(path, BuildPdf(pages)));
    const auto opened = Wait(hub->OpenDocument(Kestrix::ioPath(path), ""));
    EXPECT_GE(opened.documentId, 0);
    return opened.documentId;
}

int HubDocuments::Rotation(std::int64_t id, std::uint32_t page) {
    return static_cast<int>(Wait(hub->GetPageInfo(id, page)).rotation);
}

}  // namespace Folvex::Test
