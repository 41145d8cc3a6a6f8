/*
 * Pins down the recent-files list that has no previews: its stored byte format, how it loads
 * damaged data, its order and limit, and the signals it sends. A store reads the list from the
 * settings when it is built and writes it back when it is destroyed, so the tests end a store, by
 * scope or by reset(), before they look at the result. The last test lets several stores overlap
 * on one settings object to check that their changes are merged.
 */
#include <gtest/gtest.h>

#include <QByteArray>
#include <QDataStream>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>

#include "MemorySettings.h"
#include "kestrix/SettingsManager.h"
#include "recentdocstore/SimpleFileManager.h"

using Kestrix::App::Bytes;
using Kestrix::App::SettingsManager;
using Kestrix::PDF::SimpleFileManager;
using Kestrix::PDF::Testing::MemorySettings;

namespace {

Bytes FromHex(const char* hex) {
    const QByteArray bytes = QByteArray::fromHex(hex);
    return Bytes(bytes.begin(), bytes.end());
}

QStringList PathsOf(const SimpleFileManager& store) {
    QStringList paths;
    for (size_t i = 0; i < store.FilesCount(); ++i) paths << store.GetDocumentPath(int(i));
    return paths;
}

// A stored value as a Qt 5.12 big-endian stream: count, then (path, preview) pairs.
Bytes Stored(qint32 count, const QStringList& paths) {
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream.setVersion(QDataStream::Qt_5_12);
    // The count is written as given and need not match the number of paths, so a case can claim
    // zero, a negative number or too many.
    stream << count;
    for (const QString& path : paths) stream << path << QString("1.png");
    return Bytes(bytes.begin(), bytes.end());
}

}  // namespace

TEST(SimpleFileManager, WritesTheDocumentedBytes) {
    auto settings = std::make_shared<MemorySettings>();
    {
        SimpleFileManager store(settings, 12);
        store.Add("/a.pdf");
        EXPECT_TRUE(settings->bytes.empty()) << "written only when the store goes";
    }
    // The layout is the one Stored() produces: count, path, preview. This store has no preview to
    // offer, so a null string takes that place.
    EXPECT_EQ(settings->bytes.at("recentFiles"), FromHex("00000001"
                                                         "0000000C"
                                                         "002F0061002E007000640066"
                                                         "FFFFFFFF"));
}

TEST(SimpleFileManager, LoadsWhatCanBeRead) {
    Bytes truncated = Stored(2, {"/a.pdf", "/b.pdf"});
    // The last string, "1.png", takes 4 bytes of length and 10 of UTF-16 text. Cutting 5 bytes
    // ends the data inside it, so the second entry is incomplete and just /a.pdf loads.
    truncated.resize(truncated.size() - 5);
    struct Case {
        const char* name;
        Bytes stored;
        size_t limit;
        QStringList expected;
    };
    // A count of 0 or -1 gives an empty list even though a pair follows, while a count of 5 over
    // two pairs gives the two that are there. The limit is not applied on loading: three entries
    // stay three under a limit of 2.
    const std::vector<Case> cases = {
        {"nothing stored", {}, 12, {}},
        {"count 0", Stored(0, {"/a.pdf"}), 12, {}},
        {"count -1", Stored(-1, {"/a.pdf"}), 12, {}},
        {"truncated mid-string", truncated, 12, {"/a.pdf"}},
        {"count above the entries", Stored(5, {"/a.pdf", "/b.pdf"}), 12, {"/a.pdf", "/b.pdf"}},
        {"longer than the limit", Stored(3, {"/a", "/b", "/c"}), 2, {"/a", "/b", "/c"}},
        {"garbage", FromHex("0000"), 12, {}},
    };
    for (const Case& c : cases) {
        auto settings = std::make_shared<MemorySettings>();
        // An empty value is not stored, so the first case tests a missing key rather than a key
        // with no bytes.
        if (!c.stored.empty()) settings->bytes["recentFiles"] = c.stored;
        SimpleFileManager store(settings, c.limit);
        EXPECT_EQ(PathsOf(store), c.expected) << c.name;
    }
}

TEST(SimpleFileManager, OperationsKeepNewestFirstWithinTheLimit) {
    auto settings = std::make_shared<MemorySettings>();
    settings->bytes["recentFiles"] = Stored(3, {"/a", "/b", "/c"});
    SimpleFileManager store(settings, 2);
    QSignalSpy added(&store, &SimpleFileManager::FileAdded);
    QSignalSpy removed(&store, &SimpleFileManager::FileRemoved);

    store.Add("/d");  // a list loaded above the limit loses one entry per Add
    EXPECT_EQ(PathsOf(store), (QStringList{"/d", "/a", "/b"}));
    store.Add("/b");  // moves to the front, and the list is still one over the limit
    // Moving /b to the front gives /b, /d, /a, which is one over the limit of 2, so /a drops off
    // the end.
    EXPECT_EQ(PathsOf(store), (QStringList{"/b", "/d"}));
    EXPECT_EQ(added.count(), 2);
    // Entries pushed out by the limit are not announced; FileRemoved belongs to Remove and Clear.
    EXPECT_EQ(removed.count(), 0);

    store.Remove("/missing");
    // This store signals a removal even for a path it does not hold, unlike ImagedFileManager,
    // whose test expects no signal in that case.
    EXPECT_EQ(removed.count(), 1);
    store.Remove("/d");
    EXPECT_EQ(PathsOf(store), (QStringList{"/b"}));
    store.Clear();
    EXPECT_EQ(store.FilesCount(), 0u);
    // One signal each for /missing, /d and Clear.
    EXPECT_EQ(removed.count(), 3);
    EXPECT_EQ(store.Limit(), 2u);
}

TEST(SimpleFileManager, KeepsTwelveAndDropsTheOldest) {
    auto settings = std::make_shared<MemorySettings>();
    SimpleFileManager store(settings, 12);
    for (int i = 1; i <= 13; ++i) store.Add(QString("/doc%1.pdf").arg(i));
    EXPECT_EQ(store.FilesCount(), 12u);
    EXPECT_EQ(store.GetDocumentPath(0), "/doc13.pdf");
    // Thirteen adds against a limit of 12 push out /doc1.pdf, which leaves /doc2.pdf as the oldest
    // at index 11.
    EXPECT_EQ(store.GetDocumentPath(11), "/doc2.pdf");
    EXPECT_TRUE(store.GetPreviewPath(0).isNull());

    SimpleFileManager none(std::make_shared<MemorySettings>(), 0);
    QSignalSpy added(&none, &SimpleFileManager::FileAdded);
    none.Add("/x");
    // With a limit of 0 the new entry is dropped at once, but FileAdded is still sent.
    EXPECT_EQ(none.FilesCount(), 0u);
    EXPECT_EQ(added.count(), 1);
}

TEST(SimpleFileManager, SurvivesARestart) {
    // The real settings store, in a folder of the test's own.
    QTemporaryDir config;
    // QSettings::setPath does not affect QSettings objects that already exist, so it has to run
    // before the first SettingsManager is made.
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, config.path());
    {
        auto settings = std::make_shared<SettingsManager>("Folvex", "Kestrix");
        SimpleFileManager store(settings, 12);
        store.Add("/first.pdf");
        store.Add(QString::fromUtf8("/Übersicht (2).pdf"));
    }
    SimpleFileManager reopened(std::make_shared<SettingsManager>("Folvex", "Kestrix"), 12);
    EXPECT_EQ(PathsOf(reopened),
              (QStringList{QString::fromUtf8("/Übersicht (2).pdf"), "/first.pdf"}));
}

TEST(SimpleFileManager, BadIndexesGiveNullStrings) {
    SimpleFileManager store(std::make_shared<MemorySettings>(), 12);
    store.Add("/a");
    // With one entry, index 1 is the first one past the end.
    for (int index : {-1, 1, 7}) EXPECT_TRUE(store.GetDocumentPath(index).isNull()) << index;
    EXPECT_EQ(store.GetDocumentPath(0), "/a");
}

TEST(SimpleFileManager, RefusesANullStore) {
    EXPECT_THROW(SimpleFileManager(nullptr, 12), std::logic_error);
}

// Every "Open with" starts another instance; each writes the list when it ends.
TEST(SimpleFileManager, InstancesEndingInAnyOrderKeepEachOthersChanges) {
    auto settings = std::make_shared<MemorySettings>();
    settings->bytes["recentFiles"] = Stored(2, {"/old.pdf", "/gone.pdf"});
    // Both stores load the same two entries before either changes anything, as two running
    // instances would.
    auto first = std::make_unique<SimpleFileManager>(settings, 12);
    auto second = std::make_unique<SimpleFileManager>(settings, 12);
    first->Add("/one.pdf");
    first->Remove("/gone.pdf");
    second->Add("/ten.pdf");
    first.reset();
    second.reset();
    // The second store ends last, still holding a list loaded with /gone.pdf and without /one.pdf.
    // Writing that list plainly would undo the first store's work, so ending a store has to apply
    // its own changes to what is stored by then.
    EXPECT_EQ(PathsOf(SimpleFileManager(settings, 12)),
              (QStringList{"/ten.pdf", "/one.pdf", "/old.pdf"}));

    auto clearing = std::make_unique<SimpleFileManager>(settings, 12);
    auto adding = std::make_unique<SimpleFileManager>(settings, 12);
    adding->Add("/new.pdf");
    adding.reset();
    // This store never saw /new.pdf, which was written after it loaded, yet its Clear must remove
    // that entry too because it ends last.
    clearing->Clear();
    clearing.reset();
    EXPECT_EQ(PathsOf(SimpleFileManager(settings, 12)), QStringList{});
}
