#include <unistd.h>

#include "HubFixture.h"
#include "Tools.h"
#include "docengine/EngineError.h"

namespace Folvex::Test {
namespace {

using Kestrix::PDF::Pdfium::ErrorCode::FileChanged;

// Two copies of the program (two hubs, each with its own worker and engine) have one file open,
// turn different pages and save at the same moment, again and again. One save writes; the other
// finds the file changed by another program and keeps its edits for another file. Never do both
// report success while the file holds only one of the turns.
class ConcurrentSaveTest : public HubTest {};

TEST_F(ConcurrentSaveTest, OfTwoSavesAtOnceTheSecondIsRefusedAndKeepsItsEdits) {
    DocumentHub other;
    const std::string path = PathOf("doc.pdf");
    for (int trial = 0; trial < 20; ++trial) {
        SCOPED_TRACE("trial " + std::to_string(trial));
        WritePdf("doc.pdf", NumberedPages(2));
        const std::int64_t mine = Open(path);
        const std::int64_t theirs = Get(other.OpenDocument(path, "")).documentId;
        ASSERT_GE(theirs, 0);
        Get(m_hub->RotatePage(mine, 0, IPDFProvider::RotateClockwise));
        Get(other.RotatePage(theirs, 1, IPDFProvider::RotateClockwise));

        BridgeFuture<bool> mySave = m_hub->SaveDocument(mine);
        BridgeFuture<bool> theirSave = other.SaveDocument(theirs);
        const unsigned long myRefusal = RefusalOf(std::move(mySave));
        const unsigned long theirRefusal = RefusalOf(std::move(theirSave));

        const std::vector<int> mineTurned{90, 0};
        const std::vector<int> theirsTurned{0, 90};
        // Each document holds one turn only, so the file cannot hold both.
        ASSERT_FALSE(myRefusal == 0 && theirRefusal == 0) << "both saves reported success";
        const bool mineWon = myRefusal == 0;
        EXPECT_EQ(mineWon ? theirRefusal : myRefusal, FileChanged);
        EXPECT_EQ(PageRotations(path), mineWon ? mineTurned : theirsTurned);
        const std::string copy = PathOf("kept.pdf");
        ASSERT_TRUE(
            Get(mineWon ? other.SaveDocumentAs(theirs, copy) : m_hub->SaveDocumentAs(mine, copy)));
        EXPECT_EQ(PageRotations(copy), mineWon ? theirsTurned : mineTurned);
        ::unlink(copy.c_str());
        Get(m_hub->CloseDoument(mine));
        Get(other.CloseDoument(theirs));
    }
}

}  // namespace
}  // namespace Folvex::Test
