#include "HubFixture.h"
#include "Tools.h"
#include "docengine/EngineError.h"
#include "documenthub/SignatureConsent.h"
#include "kestrix/Exception.h"

namespace Folvex::Test {
namespace {

using Kestrix::PDF::Pdfium::ErrorCode::SignaturesWouldBreak;

const std::vector<std::string> kValid{"Signature is Valid."};

// Numbered pages of a form whose catalog holds the form's dictionary itself: pdfsig then lists
// the signature field it adds nowhere but in the page's annotations. `firstPageWidget`, when
// given, is the dictionary of a widget annotation on the first page; `more` are objects after
// the pages, from number 4 + 2 * pages on.
std::string FormHeldByTheCatalog(int pages, const std::string& firstPageWidget = {},
                                 const std::vector<std::string>& more = {}) {
    std::vector<std::string> objects{"<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [] >> >>",
                                     "", "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"};
    std::string kids;
    for (int page = 1; page <= pages; ++page) {
        const std::string number = std::to_string(objects.size() + 1);
        kids += number + " 0 R ";
        const std::string annotations =
            page == 1 && !firstPageWidget.empty() ? " /Annots [" + firstPageWidget + "]" : "";
        objects.push_back("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents " +
                          std::to_string(objects.size() + 2) +
                          " 0 R /Resources << /Font << /F1 3 0 R >> >>" + annotations + " >>");
        objects.push_back(
            PdfStream("BT /F1 24 Tf 72 692 Td (Page " + std::to_string(page) + ") Tj ET"));
    }
    objects[1] = "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(pages) + " >>";
    objects.insert(objects.end(), more.begin(), more.end());
    return PdfFile(objects);
}

// Three pages whose first holds a widget that says nothing of itself: its type and its
// signature come from its parent field, which the form's fields do not list.
std::string SignatureThroughAParentField() {
    return FormHeldByTheCatalog(
        3, "<< /Type /Annot /Subtype /Widget /Rect [0 0 0 0] /P 4 0 R /Parent 10 0 R >>",
        {"<< /FT /Sig /T (Signature1) /V << /Type /Sig /Filter /Adobe.PPKLite /SubFilter "
         "/adbe.pkcs7.detached /ByteRange [0 0 0 0] /Contents <00> >> >>"});
}

// Three numbered pages signed by pdfsig: the signature covers every byte but its own value.
class SignedSaveTest : public HubTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_signer.ready());
        m_path = PathOf("signed.pdf");
        ASSERT_TRUE(m_signer.Sign(WritePdf("plain.pdf", NumberedPages(3)), m_path));
        ASSERT_EQ(m_signer.Verdicts(m_path), kValid);
    }

    void ExpectSignedBytesFollowedByOneUpdate(const std::string& file, const std::string& signed_) {
        const std::string bytes = ReadFile(file);
        EXPECT_EQ(bytes.compare(0, signed_.size(), signed_), 0) << file;
        EXPECT_LT(bytes.size(), signed_.size() + 2000) << file << ": one small update";
        EXPECT_EQ(m_signer.Verdicts(file), kValid) << file;
        EXPECT_TRUE(QpdfAccepts(file)) << file;
    }

    TestSigner m_signer{PathOf("signer")};
    std::string m_path;
};

// The signature field is found in the form's fields as well as in the page's annotations alone.
TEST_F(SignedSaveTest, SavesAppendTheChangesAndTheSignatureStaysValid) {
    const std::string form = PathOf("form-signed.pdf");
    ASSERT_TRUE(WriteFile(PathOf("form.pdf"), FormHeldByTheCatalog(3)));
    ASSERT_TRUE(m_signer.Sign(PathOf("form.pdf"), form));
    ASSERT_EQ(m_signer.Verdicts(form), kValid);
    for (const std::string& path : {m_path, form}) {
        SCOPED_TRACE(path);
        const std::string signed_ = ReadFile(path);
        const std::int64_t id = Open(path);
        ASSERT_TRUE(Get(m_hub->SaveDocument(id)));
        EXPECT_TRUE(ReadFile(path) == signed_) << "a save without changes writes the signed bytes";

        // Each save appends all changes since opening to the signed bytes, once.
        Get(m_hub->RotatePage(id, 1, IPDFProvider::RotateClockwise));
        ASSERT_TRUE(Get(m_hub->SaveDocument(id)));
        Get(m_hub->RotatePage(id, 2, IPDFProvider::RotateHalfTurn));
        ASSERT_TRUE(Get(m_hub->SaveDocument(id)));
        const std::string copy = path + ".copy.pdf";
        ASSERT_TRUE(Get(m_hub->SaveDocumentAs(id, copy)));
        for (const std::string& file : {path, copy}) {
            ExpectSignedBytesFollowedByOneUpdate(file, signed_);
            EXPECT_EQ(PageRotations(file), (std::vector<int>{0, 90, 180})) << file;
        }
        Get(m_hub->CloseDoument(id));
    }
}

// Removed pages must leave the file, and the signed bytes hold them: only a whole new file
// does, which invalidates the signature, so that save waits until the user agrees.
TEST_F(SignedSaveTest, ASaveThatWouldInvalidateTheSignatureWaitsForConsent) {
    const std::string throughParent = PathOf("parent-signed.pdf");
    ASSERT_TRUE(WriteFile(throughParent, SignatureThroughAParentField()));
    for (const std::string& path : {m_path, throughParent}) {
        SCOPED_TRACE(path);
        const std::string signed_ = ReadFile(path);
        const std::int64_t id = Open(path);
        Get(m_hub->DeletePages(id, {1}));
        unsigned long refusal = 0;
        try {
            Get(m_hub->SaveDocument(id));
        } catch (const Kestrix::Exception& error) {
            refusal = Kestrix::PDF::Pdfium::GetErrorCode(error);
        }
        EXPECT_EQ(refusal, SignaturesWouldBreak);
        EXPECT_TRUE(ReadFile(path) == signed_);

        ASSERT_TRUE(Kestrix::PDF::AllowBreakingSignatures(*m_hub, id));
        ASSERT_TRUE(Get(m_hub->SaveDocument(id)));
        EXPECT_EQ(PageTexts(path), (std::vector<std::string>{"Page 1", "Page 3"}));
        EXPECT_TRUE(QpdfAccepts(path));
        Get(m_hub->CloseDoument(id));
    }
}

// An update appended to signed bytes keeps their encryption. A copy without it would be a
// whole new file, invalidating the signature, so it waits for consent; a copy made only to read
// its pages from may break it.
TEST_F(SignedSaveTest, AnEncryptedSignedDocumentKeepsItsEncryptionWhereItKeepsItsSignature) {
    const std::string encrypted = PathOf("encrypted.pdf");
    ASSERT_EQ(RunTool("qpdf", {"--encrypt", "u", "o", "256", "--",
                               WritePdf("plain2.pdf", NumberedPages(2)), encrypted})
                  .exitCode,
              0);
    const std::string path = PathOf("encrypted-signed.pdf");
    ASSERT_TRUE(m_signer.Sign(encrypted, path, "u"));
    const std::int64_t id = Open(path, "u");
    Get(m_hub->RotatePage(id, 0, IPDFProvider::RotateClockwise));
    ASSERT_TRUE(Get(m_hub->SaveDocument(id)));
    EXPECT_EQ(m_signer.Verdicts(path, "u"), kValid);
    EXPECT_NE(RunTool("qpdf", {"--password=u", "--show-encryption", path}).output.find("R = 6"),
              std::string::npos);

    const std::string copy = PathOf("copy.pdf");
    unsigned long refusal = 0;
    try {
        Get(m_hub->SaveDocumentAs(id, copy));
    } catch (const Kestrix::Exception& error) {
        refusal = Kestrix::PDF::Pdfium::GetErrorCode(error);
    }
    EXPECT_EQ(refusal, SignaturesWouldBreak);
    ASSERT_TRUE(Kestrix::PDF::SaveReadableCopy(*m_hub, id, copy));
    EXPECT_NE(RunTool("qpdf", {"--show-encryption", copy}).output.find("not encrypted"),
              std::string::npos);
    EXPECT_EQ(PageTexts(copy), (std::vector<std::string>{"Page 1", "Page 2"}));
}

}  // namespace
}  // namespace Folvex::Test
