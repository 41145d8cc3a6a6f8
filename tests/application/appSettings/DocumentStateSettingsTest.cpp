/*
 * Checks how DocumentStateSettings keeps the last page of each document in the general store under
 * LastOpenedPages. Pages collect in memory and reach the store when the object is destroyed, so
 * the tests use inner scopes, temporaries and reset() to force the write, then read with another
 * object or compare bytes. An unknown document answers -1.
 */
#include <DocumentStateSettings.h>
#include <kestrix/ByteArrayConverter.h>

#include "AppFixture.h"

using Kestrix::ioPath;
using Kestrix::App::ByteArrayConverter;
using Kestrix::PDF::Settings::DocumentStateSettings;

namespace {

class DocumentStateSettingsTest : public AppFixture {
protected:
    QByteArray StoredPages() {
        return ByteArrayConverter<QByteArray>()(General()->GetBytes("LastOpenedPages", {}));
    }
    // Plants raw bytes under the key the settings read, so that a test can start from data the
    // class would not write itself.
    void StorePages(const QByteArray& bytes) {
        General()->SetBytes("LastOpenedPages", ByteArrayConverter<QByteArray>()(bytes));
    }
};

TEST_F(DocumentStateSettingsTest, WritesTheWholeMapAtDestructionGreatestKeyFirst) {
    {
        DocumentStateSettings state(General());
        state.SaveDocumentPosition(ioPath("/a.pdf"), 1);
        state.SaveDocumentPosition(ioPath("/b.pdf"), 5);
        state.SaveDocumentPosition(ioPath("/b.pdf"), 2);  // replaces
        EXPECT_TRUE(StoredPages().isEmpty()) << "nothing is written before the end";
    }
    const QByteArray expected = QByteArray::fromHex(
        "00000002"
        "0000000d"
        "66696c653a2f2f2f622e706466"
        "00000002"  // file:///b.pdf -> 2
        "0000000d"
        "66696c653a2f2f2f612e706466"
        "00000001");  // file:///a.pdf -> 1
    EXPECT_EQ(StoredPages().toHex(), expected.toHex());
}

TEST_F(DocumentStateSettingsTest, PagesComeBackInTheNextRun) {
    const ioPath report(u8"/tmp/Bericht ü.pdf");
    { DocumentStateSettings(General()).SaveDocumentPosition(report, 6); }
    // The temporary above died at the end of its statement, which wrote the page; this object has
    // to find it in the store.
    DocumentStateSettings next(General());
    EXPECT_EQ(next.GetPositionForDocument(report), 6);
    EXPECT_EQ(next.GetPositionForDocument(ioPath("/tmp/never.pdf")), -1);
}

TEST_F(DocumentStateSettingsTest, PathsWrittenDifferentlyAreDifferentKeys) {
    DocumentStateSettings state(General());
    state.SaveDocumentPosition(ioPath("/docs/A.pdf"), 3);
    EXPECT_EQ(state.GetPositionForDocument(ioPath("/docs/a.pdf")), -1);
    EXPECT_EQ(state.GetPositionForDocument(ioPath("/docs/x/../A.pdf")), -1);
    EXPECT_EQ(state.GetPositionForDocument(ioPath("/docs/A.pdf")), 3);
}

TEST_F(DocumentStateSettingsTest, UnreadableStoredPagesStartEmptyAndAreReplaced) {
    // The first sample announces two entries but ends after "file", 4 of the 13 bytes promised for
    // the first URL. The last one is a count with nothing behind it.
    for (const QByteArray& corrupt : {QByteArray::fromHex("00000002"
                                                          "0000000d"
                                                          "66696c65"),  // cut inside the first URL
                                      QByteArray("garbage"), QByteArray::fromHex("ffffffff")}) {
        StorePages(corrupt);
        {
            DocumentStateSettings state(General());
            EXPECT_EQ(state.GetPositionForDocument(ioPath("/b.pdf")), -1);
            state.SaveDocumentPosition(ioPath("/c.pdf"), 4);
        }
        EXPECT_EQ(DocumentStateSettings(General()).GetPositionForDocument(ioPath("/c.pdf")), 4);
    }
}

}  // namespace

namespace {
TEST_F(DocumentStateSettingsTest, TwoInstancesKeepEachOthersPages) {
    { DocumentStateSettings(General()).SaveDocumentPosition(ioPath("/old.pdf"), 1); }
    // Both objects exist before either writes, and the second is destroyed first. The first must
    // then add /one.pdf without dropping /ten.pdf or putting page 1 of /old.pdf back over the
    // newer 2.
    auto first = std::make_unique<DocumentStateSettings>(General());
    auto second = std::make_unique<DocumentStateSettings>(General());
    first->SaveDocumentPosition(ioPath("/one.pdf"), 3);
    second->SaveDocumentPosition(ioPath("/ten.pdf"), 9);
    second->SaveDocumentPosition(ioPath("/old.pdf"), 2);
    second.reset();
    first.reset();
    const DocumentStateSettings next(General());
    EXPECT_EQ(next.GetPositionForDocument(ioPath("/one.pdf")), 3);
    EXPECT_EQ(next.GetPositionForDocument(ioPath("/ten.pdf")), 9);
    EXPECT_EQ(next.GetPositionForDocument(ioPath("/old.pdf")), 2) << "the first never showed it";
}
}  // namespace
