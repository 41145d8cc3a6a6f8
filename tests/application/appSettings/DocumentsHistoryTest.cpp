/*
 * Checks that DocumentsHistory saves the names of the open documents and the current one in the
 * general store and restores them. The list comes back in reverse order of saving, and data that
 * cannot be read in full gives an empty list.
 */
#include <DocumentsHistory.h>
#include <kestrix/ByteArrayConverter.h>

#include "AppFixture.h"

using Kestrix::App::ByteArrayConverter;
using Kestrix::PDF::Settings::DocumentsHistory;

namespace {

using DocumentsHistoryTest = AppFixture;

TEST_F(DocumentsHistoryTest, RestoresTheNamesSavedLastFirst) {
    DocumentsHistory history;
    history.Save({"a", "b", "c"});
    EXPECT_EQ(history.Restore(), (std::vector<QString>{"c", "b", "a"}));
    EXPECT_EQ(General()->GetInt("lastSessionSize", 0), 3);
}

TEST_F(DocumentsHistoryTest, StoresCountAndStringsInStreamForm) {
    DocumentsHistory().Save({"ab"});
    const QByteArray stored =
        ByteArrayConverter<QByteArray>()(General()->GetBytes("lastSessionTabs", {}));
    // One string, then its length in bytes rather than characters: "ab" is two UTF-16 units of two
    // bytes, hence 4.
    EXPECT_EQ(stored.toHex(), QByteArray("00000001"
                                         "00000004"
                                         "00610062"));
}

TEST_F(DocumentsHistoryTest, NothingReadableGivesNothing) {
    DocumentsHistory history;
    EXPECT_TRUE(history.Restore().empty());
    EXPECT_TRUE(history.RestoreCurrentDoc().isNull());
    // The last sample announces two strings but holds only "a"; the readable part is not returned
    // either.
    for (const char* hex : {"00000000", "fffffffe",
                            "00000002"
                            "00000002"
                            "0061"}) {
        General()->SetBytes("lastSessionTabs",
                            ByteArrayConverter<QByteArray>()(QByteArray::fromHex(hex)));
        EXPECT_TRUE(history.Restore().empty()) << hex;
    }
}

TEST_F(DocumentsHistoryTest, CurrentDocumentRoundTrips) {
    DocumentsHistory history;
    history.SaveCurrentDoc(u8"/tmp/Grüße.pdf");
    EXPECT_EQ(history.RestoreCurrentDoc(), QString(u8"/tmp/Grüße.pdf"));
}

}  // namespace
