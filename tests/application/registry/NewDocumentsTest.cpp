/*
 * Drives the registry through making documents that have no file yet: blank ones from
 * createNewDocument and merged ones from mergeFiles. The work is queued, so a test asks first,
 * lets the event loop run through one of the waiting helpers, and then compares the recorded
 * signals, the tabs and the pages. Page widths identify pages: a source written with start width
 * 100 and 3 pages has widths 100, 101 and 102, so the origin and order of merged pages can be read
 * from the numbers. Sources must be on disk before the merge is asked for, and the log is cleared
 * wherever earlier signals would blur the comparison.
 */
#include <QDir>
#include <QFile>
#include <QTest>

#include "DocumentKeys.h"
#include "Fixtures.h"
#include "RegistryFixture.h"
#include "SettingsController.h"
#include "UserFilePermissions.h"
#include "model/DocumentWriter.h"

using namespace RegistryFixtures;
using Kestrix::PDF::DefaultDocumentsFolderPath;

namespace {
// The path doubles as the key of a document that was never saved, so tests can look up its model
// and tab with it. Number 3 gives "New file 3.pdf", appended to the folder path as it stands, with
// no separator added here.
QString NewFileKey(int number) {
    return DefaultDocumentsFolderPath() + QString("New file %1.pdf").arg(number);
}
// appendFiles takes a map of variants, so the list has to be wrapped with its exact type,
// QList<QUrl>.
QVariant UrlsOf(const QList<QUrl>& urls) {
    return QVariant::fromValue(urls);
}
}  // namespace

TEST_F(RegistryTest, NewDocumentsTakeTheNextFreeNumberAndOneBlankA4Page) {
    registry->createNewDocument();
    registry->createNewDocument();
    registry->createNewDocument();
    EXPECT_EQ(log, QStringList()) << "the documents come once the engine made them";
    // The requests count as work as soon as they are made, although no signal has come yet; their
    // results need the event loop.
    EXPECT_TRUE(registry->IsWorking());
    WaitForActions();
    EXPECT_EQ(log,
              QStringList({"documentOpened " + NewFileKey(0), "documentOpened " + NewFileKey(1),
                           "documentOpened " + NewFileKey(2)}));
    // A4 is 210 mm wide, which is 595.28 points and is rounded to 595 by PageWidths. The single
    // entry also proves that there is one page.
    EXPECT_EQ(PageWidths(NewFileKey(1)), QList<int>{595});
    // Fatal on failure, because the next lines dereference the model.
    ASSERT_TRUE(Model(NewFileKey(1)));
    EXPECT_TRUE(Model(NewFileKey(1))->containsTempDoc());
    EXPECT_FALSE(QFile::exists(NewFileKey(1)));  // nothing is written until the first save

    // Numbers are not reused, and one whose file exists (saved in an earlier run) is skipped.
    registry->closeModel(Url(NewFileKey(1)));
    // The new documents wrote nothing, so the folder may not exist yet when a file is to be put
    // into it.
    QDir().mkpath(DefaultDocumentsFolderPath());
    // Numbers 0 to 2 are used up, even though 1 was closed. The next two requests therefore take 3
    // and, because this file occupies 4, then 5.
    WritePdf(NewFileKey(4), 3);
    log.clear();
    registry->createNewDocument();
    registry->createNewDocument();
    WaitForActions();
    EXPECT_EQ(log,
              QStringList({"documentOpened " + NewFileKey(3), "documentOpened " + NewFileKey(5)}));
    // Numbers 0, 2, 3 and 5 are open; 1 was closed, and the file with number 4 was never opened.
    EXPECT_EQ(registry->GetDocumentTabs().size(), 4u);
}

TEST_F(RegistryTest, NoNewDocumentIsMadeWhileTwentyAreOpen) {
    QStringList paths;
    // The loop follows the constant, while the tab count checked at the end is a literal 20, so a
    // changed limit has to be changed there too.
    for (int i = 0; i < Kestrix::PDF::ModelController::kMaxOpenDocuments; ++i) {
        paths << Path(QString("doc%1.pdf").arg(i));
        WritePdf(paths.last());
    }
    OpenAll(paths);
    log.clear();
    registry->createNewDocument();
    WaitForActions();
    EXPECT_EQ(log, QStringList({"errorDialogRequested Close one or more tabs to open another "
                                "document."}));

    // The refusal used no number.
    registry->closeModel(Url(paths.first()));
    log.clear();
    registry->createNewDocument();
    WaitForActions();
    // Number 0 is still free, since the refused request did not advance the count.
    EXPECT_EQ(log, QStringList({"documentOpened " + NewFileKey(0)}));

    // A file that opens while a new document is being made takes the last place first.
    registry->closeModel(Url(paths[1]));
    // Nineteen documents are open at this point, so there is one place for the two requests that
    // follow.
    log.clear();
    registry->openDocument({{"url", Url(paths[1])}});
    registry->createNewDocument();
    // Openings and actions are tracked by separate busy states, so both have to run dry before the
    // log is judged.
    WaitForOpenings();
    WaitForActions();
    EXPECT_EQ(registry->GetDocumentTabs().size(), 20u);
    // Filtered, because opening a file from disk also logs signals such as fitToWidth that do not
    // matter here.
    EXPECT_EQ(log.filter("documentOpened"), QStringList{"documentOpened " + paths[1]});
    EXPECT_TRUE(
        log.contains("errorDialogRequested Close one or more tabs to open another "
                     "document."));
}

TEST_F(RegistryTest, MergingOpensOneNewDocumentWithThePagesOfEveryFileInOrder) {
    QDir().mkpath(Path("a/b"));
    const QString report = Path("a/b/report.pdf");
    const QString photo = Path("a/b/photo.png");
    WritePagesOfWidths(report, 100, 2);
    WritePicture(photo);

    // With no temporary copy and no destination given, both the name and the folder come from the
    // first file in the list.
    MergeFiles({Url(report), Url(photo)}, "", "");
    const QString merged = Path("a/b/report(merged).pdf");
    // The selection covers the whole result from index 0: two pages of the report and one made
    // from the picture.
    EXPECT_EQ(log, QStringList({"documentOpened " + merged, "selectChanged 0 3", "switchToFSP"}));
    const QList<int> widths = PageWidths(merged);
    ASSERT_EQ(widths.size(), 3);
    // The width of the picture's page is not fixed here; it is compared below with what the saved
    // file holds.
    EXPECT_EQ(widths.mid(0, 2), QList<int>({100, 101}));
    EXPECT_TRUE(Model(merged)->containsTempDoc());
    EXPECT_FALSE(QFile::exists(merged));
    ASSERT_TRUE(Model(merged)->Writer().SaveDocumentAs(Path("saved.pdf")));
    EXPECT_EQ(FilePageWidths(Path("saved.pdf")), widths);

    // A second merge of the same file never lands in the open merged document.
    log.clear();
    MergeFiles({Url(report)}, "", "");
    const QString second = Path("a/b/report(merged) 2.pdf");
    // The first merged document has no file on disk, so the suffix " 2" shows that names of open
    // documents are avoided as well.
    EXPECT_EQ(log, QStringList({"documentOpened " + second, "selectChanged 0 2", "switchToFSP"}));
    EXPECT_EQ(PageWidths(second), QList<int>({100, 101}));
    EXPECT_EQ(PageCount(merged), 3);

    // A destination document names the folder, whatever the list holds.
    log.clear();
    MergeFiles({Url(report)}, "", Url(Path("out/doc.pdf")).toString());
    // Just the folder of the destination is taken; the name still comes from the merged file.
    // value(0) gives an empty string on an empty log, so a missing signal fails the comparison
    // instead of crashing.
    EXPECT_EQ(log.value(0), "documentOpened " + Path("out/report(merged).pdf"));
}

TEST_F(RegistryTest, AFileThatCannotBeMergedIsReportedAndTheOthersAreMerged) {
    const QString a = Path("a.pdf");
    const QString c = Path("c.pdf");
    WritePagesOfWidths(a, 100, 3);
    WritePagesOfWidths(c, 300, 1);
    const QUrl missing = Url(Path("b.pdf"));
    const QUrl remote("https://example.com/x.pdf");
    const QUrl unreadable = Url(Path("unreadable.pdf"));
    WritePagesOfWidths(unreadable.toLocalFile(), 200, 1);
    // Write permission alone leaves the file present but unreadable, which must give a different
    // reason than a missing file.
    QFile::setPermissions(unreadable.toLocalFile(), QFileDevice::WriteOwner);
    const QString merged = Path("a(merged).pdf");
    // One file in each list is left out. In the first case, three pages of a and one of c remain,
    // so the selection is "0 4".
    const struct {
        QList<QUrl> files;
        QUrl left;
        QString reason;
        QList<int> widths;
    } cases[] = {
        {{Url(a), missing, Url(c)}, missing, "The file does not exist.", {100, 101, 102, 300}},
        {{Url(a), remote, Url(c)},
         remote,
         "Only files on this computer can be added.",
         {100, 101, 102, 300}},
        {{remote, Url(a)}, remote, "Only files on this computer can be added.", {100, 101, 102}},
        {{Url(a), unreadable},
         unreadable,
         "The file cannot be read: you may not have permission to read it.",
         {100, 101, 102}},
    };
    const Folvex::Test::UserFilePermissions asAUser;
    for (const auto& c : cases) {
        log.clear();
        const QVariantList failures = MergeFiles(c.files, "", "");
        ASSERT_EQ(failures.size(), 1);
        EXPECT_EQ(failures[0].toMap()["url"].toUrl(), c.left);
        EXPECT_EQ(failures[0].toMap()["reason"].toString(), c.reason);
        EXPECT_EQ(log,
                  QStringList({"documentOpened " + merged,
                               QString("selectChanged 0 %1").arg(c.widths.size()), "switchToFSP"}));
        EXPECT_EQ(PageWidths(merged), c.widths);
        // Closing frees the name; otherwise the next case would get "a(merged) 2.pdf".
        registry->closeModel(Url(merged));
    }
}

TEST_F(RegistryTest, AMergeThatAddsNothingLeavesTheTabsAndTheCurrentDocumentAsTheyWere) {
    const QString current = Path("current.pdf");
    const QString a = Path("a.pdf");
    WritePagesOfWidths(current, 500, 1);
    WritePagesOfWidths(a, 100, 2);
    WriteBrokenPdf(Path("broken.pdf"), BrokenKind::Garbage);
    Open(current);
    log.clear();

    const QVariantList failures =
        MergeFiles({Url(Path("gone.pdf")), Url(Path("broken.pdf"))}, "", "");
    // One file is missing and the other has no readable content, so both ways of failing are
    // covered and nothing is left to merge.
    EXPECT_EQ(failures.size(), 2);
    EXPECT_EQ(log, QStringList());
    EXPECT_EQ(registry->GetDocumentTabs(), std::vector<QString>{current});

    // Appending goes to the current document, so its pages ending up here prove that the failed
    // merge did not change which one that is.
    registry->appendFiles({{"urls", UrlsOf({Url(a)})}, {"method", "MENU"}});
    EXPECT_EQ(PageWidths(current), QList<int>({500, 100, 101}));
}

TEST_F(RegistryTest, MergingDeletesNoFileThatTheRegistryDidNotWriteItself) {
    QDir().mkpath(Path("tmp"));
    QDir().mkpath(Path("b"));
    const QString copy = Path("tmp/report.pdf");
    const QString other = Path("b/other.pdf");
    const QString current = Path("current.pdf");
    WritePdf(copy, 2);
    WritePdf(other, 1);
    WritePdf(current, 1);
    Open(current);
    log.clear();

    // The name comes from the copy, the folder from the first file that is not the copy.
    MergeFiles({Url(copy), Url(other)}, Url(copy).toString(), "");
    EXPECT_EQ(log.value(0), "documentOpened " + Path("b/report(merged).pdf"));
    EXPECT_EQ(PageCount(Path("b/report(merged).pdf")), 3);
    EXPECT_TRUE(QFile::exists(copy));

    // The path named as temporary copy is now an open document that is not even in the list; it
    // must survive too.
    MergeFiles({Url(other)}, Url(current).toString(), "");
    EXPECT_TRUE(QFile::exists(current));
}

TEST_F(RegistryTest, ANewDocumentThatCannotBeShownIsReportedAndUsesNoNumber) {
    // Without a QML engine no page model can be published.
    Kestrix::PDF::ModelController detached(
        Kestrix::PDF::WindowServices{},
        std::make_shared<Kestrix::PDF::Settings::SettingsController>(), nullptr, nullptr, nullptr,
        nullptr);
    QStringList reported;
    QObject::connect(&detached, &Kestrix::PDF::ModelController::createNewFileError,
                     [&] { reported << "createNewFileError"; });
    QObject::connect(&detached, &Kestrix::PDF::ModelController::documentOpened,
                     [&](const QUrl& url) { reported << "documentOpened " + url.toLocalFile(); });
    // Polled by qWaitFor, which runs the event loop meanwhile, for up to 60000 ms.
    const auto settled = [&detached] { return !detached.IsWorking(); };
    detached.createNewDocument();
    EXPECT_TRUE(QTest::qWaitFor(settled, 60000));
    EXPECT_EQ(reported, QStringList({"createNewFileError"}));

    QQmlApplicationEngine engine;
    detached.AttachToQmlEngine(&engine);
    detached.createNewDocument();
    EXPECT_TRUE(QTest::qWaitFor(settled, 60000));
    // Entry 0 is the earlier error. The number is 0 again because the failed attempt used none.
    EXPECT_EQ(reported.value(1), "documentOpened " + NewFileKey(0));
}

TEST_F(RegistryTest, MergingDeletesTheTemporaryCopyItWasGiven) {
    QDir().mkpath(Path("b"));
    const QString current = Path("current.pdf");
    const QString other = Path("b/other.pdf");
    WritePdf(current, 2);
    WritePdf(other, 1);
    Open(current);
    const QUrl copy = registry->saveCurrentDocAsTempDoc();
    ASSERT_TRUE(QFile::exists(copy.toLocalFile()));

    // The merge window keeps its list after a failed merge, the copy in it included.
    EXPECT_EQ(MergeFiles({copy, Url(Path("gone.pdf"))}, copy.toString(), "").size(), 1);
    EXPECT_TRUE(QFile::exists(copy.toLocalFile()));

    MergeFiles({copy, Url(other)}, copy.toString(), "");
    // Two pages of the copy and one of the other file. The folder is b because the copy's own
    // folder is passed over.
    EXPECT_EQ(PageCount(Path("b/current(merged).pdf")), 3);
    EXPECT_FALSE(QFile::exists(copy.toLocalFile()));
    EXPECT_TRUE(QFile::exists(current));
}
