/*
 * Builds a PagesModel over a PDF written to the test's temporary folder, and gives tests the
 * positions and text they need to act on it. Open has to come first, since the other helpers that
 * take a page use the model or the document id it sets. Page text is read from the hub, and symbol
 * positions then go through the model's page transformer.
 */
#include "TextModelFixture.h"

#include <sstream>

#include "model/DocumentView.h"

namespace Kestrix::PDF::Testing {

std::string TextAt(double x, double y, const std::string& text) {
    std::ostringstream out;
    out << "BT /F1 24 Tf " << x << " " << y << " Td (" << text << ") Tj ET\n";
    return out.str();
}

std::string TextModelTest::Path(const std::string& name) const {
    return m_dir.filePath(QString::fromStdString(name)).toStdString();
}

void TextModelTest::Open(const std::vector<PageSpec>& pages, const std::string& catalogExtra) {
    ASSERT_TRUE(m_dir.isValid());
    // The counter gives a second Open in the same test a file of its own, so the file opened
    // before is not overwritten.
    const std::string path = Path("fixture" + std::to_string(++m_opened) + ".pdf");
    Pdfium::Test::WriteFile(path, Pdfium::Test::MakePdf(pages, catalogExtra));
    m_id = m_hub->OpenDocument(ioPath(path), "").get().documentId;
    ASSERT_GE(m_id, 0);
    m_model = std::make_unique<PagesModel>(162, 116, m_id, m_hub, m_settings, nullptr);
    m_model->View().SetDotsPerInchMultiplier(1.0);
    m_model->View().SetContentScale(100);
    EXPECT_TRUE(pageInfosArrived(*m_model));
}

QPointF TextModelTest::ToView(int page, double x, double y) const {
    return m_model->GetPageData(page).GetTransformer().PdfToGui(QPointF(x, y));
}

QPointF TextModelTest::SymbolCentre(int page, int symbol) const {
    const auto text = m_hub->GetPageTextObject(m_id, static_cast<std::uint32_t>(page)).get();
    const SymbolDesc s = text->GetSymbol(symbol);
    // The middle is taken in page space and converted afterwards.
    return ToView(page, (s.left + s.right) / 2, (s.top + s.bottom) / 2);
}

std::u16string TextModelTest::PageText(int page) const {
    const auto text = m_hub->GetPageTextObject(m_id, static_cast<std::uint32_t>(page)).get();
    return text->GetText(0, text->GetSymbolCount() - 1);
}

}  // namespace Kestrix::PDF::Testing
