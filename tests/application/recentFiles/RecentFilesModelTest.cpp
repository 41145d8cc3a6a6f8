/*
 * Follows recent files from the controller through a store to the list model that QML reads. The
 * controller turns URLs into paths for the store, and the store's changes come back as signals of
 * the model, whose rows are read from that store. The store is shared by its holders and saves its
 * list when the last one lets go. Settings are kept in memory, so a test can see when that write
 * happens.
 */
#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QSignalSpy>
#include <QUrl>

#include "MemorySettings.h"
#include "RecentFilesController.h"
#include "RecentFilesModel.h"
#include "recentdocstore/SimpleFileManager.h"

using Kestrix::PDF::AbstractRecentDocStore;
using Kestrix::PDF::RecentFilesController;
using Kestrix::PDF::RecentFilesModel;
using Kestrix::PDF::SimpleFileManager;
using Kestrix::PDF::Testing::MemorySettings;

namespace {

// The model has this many rows however few files the store holds, as the row checks below rely on.
constexpr size_t kLimit = 12;

// The tests work with the paths alone and create no such files.
QUrl fileUrl(const QString& name) {
    return QUrl::fromLocalFile("/docs/" + name);
}

// A controller over a real store in memory, with the model checked by Qt's model tester.
class RecentFilesTest : public ::testing::Test {
protected:
    // Files are added in the given order, so the last name ends up in row 0.
    void AddFiles(const QStringList& names) {
        for (const QString& name : names) controller->AddRecentFile(fileUrl(name));
    }
    QVariant Data(int row, int role) const { return model().data(model().index(row), role); }
    RecentFilesModel& model() const { return *controller->GetModel(); }

    // The order of these members matters: each initializer uses the one declared before it, from
    // settings to store to controller to the model tester.
    std::shared_ptr<MemorySettings> settings = std::make_shared<MemorySettings>();
    std::shared_ptr<SimpleFileManager> store =
        std::make_shared<SimpleFileManager>(settings, kLimit);
    std::unique_ptr<RecentFilesController> controller =
        std::make_unique<RecentFilesController>(store);
    QAbstractItemModelTester tester{&model(),
                                    QAbstractItemModelTester::FailureReportingMode::Fatal};
};

TEST_F(RecentFilesTest, RolesAreNamedForQml) {
    const QHash<int, QByteArray> roles = model().roleNames();
    // Custom roles start one above Qt::UserRole, which is 256. QML binds to the names, so a
    // changed name would break delegates without a compile error.
    EXPECT_EQ(roles.value(257), "docPreview");
    EXPECT_EQ(roles.value(258), "docName");
    EXPECT_EQ(roles.value(259), "docUrl");
    EXPECT_EQ(roles.value(260), "docPath");
    EXPECT_EQ(roles.value(Qt::DisplayRole), "display") << "the base roles stay";
}

// Three entries in a store of twelve: every row exists, the unused ones are empty.
TEST_F(RecentFilesTest, RowsPastTheEntriesAreEmpty) {
    AddFiles({"old.pdf", "middle.pdf", "new file.pdf"});
    ASSERT_EQ(model().rowCount(), 12);
    EXPECT_EQ(model().rowCount(model().index(0)), 0) << "a list has no children";
    struct Case {
        int row;
        QString name;
    };
    // The newest file comes first, the reverse of the order in which they were added. The space in
    // "new file.pdf" has to survive the way from URL to path and back.
    for (const Case& c : {Case{0, "new file.pdf"}, Case{1, "middle.pdf"}, Case{2, "old.pdf"}}) {
        EXPECT_EQ(Data(c.row, RecentFilesModel::DocNameRole).toString(), c.name) << c.row;
        EXPECT_EQ(Data(c.row, RecentFilesModel::DocUrlRole).toUrl(), fileUrl(c.name)) << c.row;
        EXPECT_EQ(Data(c.row, RecentFilesModel::DocPathRole).toString(), "/docs/" + c.name);
        EXPECT_EQ(Data(c.row, RecentFilesModel::DocPreviewRole).toUrl(), QUrl::fromLocalFile({}))
            << "plain paths have no preview";
        EXPECT_FALSE(Data(c.row, Qt::DisplayRole).isValid()) << c.row;
    }
    // Row 3 is the first one past the three entries and row 11 the last of the twelve, so both
    // ends of the unused stretch are covered.
    for (int row : {3, 11}) {
        EXPECT_TRUE(Data(row, RecentFilesModel::DocNameRole).toString().isNull()) << row;
        EXPECT_TRUE(Data(row, RecentFilesModel::DocPathRole).toString().isNull()) << row;
        EXPECT_TRUE(Data(row, RecentFilesModel::DocUrlRole).toUrl().isEmpty()) << row;
        EXPECT_TRUE(Data(row, RecentFilesModel::DocPreviewRole).toUrl().isEmpty()) << row;
        EXPECT_FALSE(Data(row, Qt::DisplayRole).isValid()) << row;
    }
    EXPECT_FALSE(model().data(QModelIndex(), RecentFilesModel::DocNameRole).isValid());
}

// Every change of the store is announced once: first the quantity, then the new layout.
TEST_F(RecentFilesTest, EveryStoreChangeIsAnnouncedOnce) {
    AddFiles({"a.pdf", "b.pdf"});
    std::vector<QString> events;
    QObject::connect(&model(), &RecentFilesModel::recentFilesQuantityChanged,
                     [&] { events.push_back("quantity"); });
    QObject::connect(&model(), &QAbstractItemModel::layoutChanged,
                     [&] { events.push_back("layout"); });
    struct Case {
        const char* name;
        std::function<void()> change;
        QString newest;
        bool empty;
    };
    // The cases build on each other, starting from b, a with the newest first. Opening b again
    // leaves that order and is still announced, opening a gives a, b, removing a leaves b, and
    // clearing leaves nothing. Reordering the cases would change the expected names.
    const std::vector<Case> cases = {
        {"the newest opened again", [&] { AddFiles({"b.pdf"}); }, "b.pdf", false},
        {"an older one opened again", [&] { AddFiles({"a.pdf"}); }, "a.pdf", false},
        {"removed", [&] { controller->RemoveFromRecent(fileUrl("a.pdf")); }, "b.pdf", false},
        {"cleared", [&] { controller->ClearRecentFiles(); }, "", true},
    };
    for (const Case& c : cases) {
        events.clear();
        c.change();
        // The whole sequence is compared, so a repeated, lost or swapped signal fails.
        EXPECT_EQ(events, (std::vector<QString>{"quantity", "layout"})) << c.name;
        EXPECT_EQ(Data(0, RecentFilesModel::DocNameRole).toString(), c.newest) << c.name;
        EXPECT_EQ(model().property("recentFilesEmpty").toBool(), c.empty) << c.name;
    }
}

TEST_F(RecentFilesTest, OnlyLocalFilesReachTheList) {
    // A remote address and an empty URL have no local path, so both are dropped before they reach
    // the store.
    controller->AddRecentFile(QUrl("https://example.com/remote.pdf"));
    controller->AddRecentFile(QUrl());
    EXPECT_EQ(store->FilesCount(), 0u);
    EXPECT_TRUE(model().isRecentFilesEmpty());
    controller->AddRecentFile(fileUrl("local.pdf"));
    EXPECT_EQ(store->GetDocumentPath(0), "/docs/local.pdf");
}

TEST_F(RecentFilesTest, RemovingAFileNotOnTheListKeepsTheOthers) {
    AddFiles({"a.pdf", "b.pdf"});
    controller->RemoveFromRecent(fileUrl("missing.pdf"));
    // The file name matches an entry, but the URL is not local, so b.pdf must stay.
    controller->RemoveFromRecent(QUrl("https://example.com/b.pdf"));
    EXPECT_EQ(store->FilesCount(), 2u);
}

TEST_F(RecentFilesTest, PublishedToQmlAsRecentFilesModel) {
    QQmlApplicationEngine engine;
    controller->AttachToQmlEngine(&engine);
    // The context property must be the controller's own model, since a second model would miss the
    // store's changes.
    EXPECT_EQ(engine.rootContext()->contextProperty("recentFilesModel").value<QObject*>(),
              &model());
}

// The store writes its list when its last holder lets go; the controller and its model are
// the last ones.
TEST_F(RecentFilesTest, StoreIsWrittenWhenTheControllerGoes) {
    AddFiles({"kept.pdf"});
    // A weak pointer watches the store without keeping it alive.
    const std::weak_ptr<SimpleFileManager> watched = store;
    // With the fixture's share gone, the store lives on through the controller and its model, and
    // adding the file has written nothing yet.
    store.reset();
    EXPECT_FALSE(watched.expired());
    EXPECT_TRUE(settings->bytes.empty());
    controller.reset();
    EXPECT_TRUE(watched.expired());
    EXPECT_FALSE(settings->bytes.empty());
    // A new store over the same settings reads the entry back, so the written bytes are a usable
    // list and not just some data.
    EXPECT_EQ(SimpleFileManager(settings, kLimit).GetDocumentPath(0), "/docs/kept.pdf");
}

TEST(RecentFilesModelTest, WithoutAStoreTheModelIsEmpty) {
    RecentFilesModel model;
    QAbstractItemModelTester tester(&model);
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_TRUE(model.isRecentFilesEmpty());
    // A null store is accepted: adding and clearing then do nothing, and the model keeps zero rows
    // instead of twelve.
    RecentFilesController controller(nullptr);
    controller.AddRecentFile(fileUrl("a.pdf"));
    controller.ClearRecentFiles();
    EXPECT_EQ(controller.GetModel()->rowCount(), 0);
}

// A model moved to another store no longer follows the first one.
TEST(RecentFilesModelTest, ReplacedStoreIsNoLongerFollowed) {
    const auto settings = std::make_shared<MemorySettings>();
    const auto first = std::make_shared<SimpleFileManager>(settings, kLimit);
    // The limit of 3 differs from the first store's 12, so the row count tells which store the
    // model reads.
    const auto second = std::make_shared<SimpleFileManager>(settings, 3);
    RecentFilesModel model;
    model.SetDataProvider(first);
    model.SetDataProvider(second);
    // The spy is attached after both stores were set, so it counts just the signals caused by the
    // additions below.
    QSignalSpy quantity(&model, &RecentFilesModel::recentFilesQuantityChanged);
    first->Add("/docs/a.pdf");
    EXPECT_EQ(quantity.count(), 0);
    EXPECT_EQ(model.rowCount(), 3);
    second->Add("/docs/b.pdf");
    EXPECT_EQ(quantity.count(), 1);
}

}  // namespace
