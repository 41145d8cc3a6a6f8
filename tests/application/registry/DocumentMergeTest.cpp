// Merging the kinds of file users bring, the way the merge window does: every file is checked
// as it is added, then the list is merged. The saved result is read back with qpdf and mutool.
#include <QDir>
#include <QFile>
#include <optional>

#include "Fixtures.h"
#include "RegistryFixture.h"
#include "Tools.h"
#include "UserFilePermissions.h"
#include "WorkerAnswers.h"
#include "model/DocumentWriter.h"

using namespace RegistryFixtures;
using Kestrix::PDF::Testing::savedAs;

namespace {

// Prints "<page> <target page>" (both 0-based) for each link of a document that leads into it.
const char kLinkScript[] = R"js(
var doc = new Document(scriptArgs[0]);
for (var i = 0; i < doc.countPages(); ++i) {
    var links = doc.loadPage(i).getLinks();
    for (var k = 0; k < links.length; ++k) {
        var target = -1;
        try { target = doc.resolveLink(links[k].uri).page; } catch (e) {}
        print(i + " " + target);
    }
}
)js";

using Folvex::Test::QpdfAccepts;
using Folvex::Test::ToolOutput;

// The list is wrapped so that it can sit as one value in the variant map that appendFiles takes.
QVariant UrlsOf(const QList<QUrl>& urls) {
    return QVariant::fromValue(urls);
}

}  // namespace

// Each case runs the same path: check both files, merge them, save the merged document under
// another name, then let outside tools read the saved file. Links and bookmarks are compared with
// what those tools print, not with the state of the open model.
TEST_F(RegistryTest, EveryKindOfInputIsMergedWithItsLinksAndBookmarksOrReportedWithAReason) {
    const QString plain = Path("plain.pdf");
    const QString other = Path("other.pdf");
    const QString manual = Path("manual.pdf");
    const QString locked = Path("locked.pdf");
    const QString damaged = Path("damaged.pdf");
    WritePagesOfWidths(plain, 100, 2);
    WritePagesOfWidths(other, 300, 2);
    WriteManualPdf(manual);
    ProtectPdf(manual, locked, "secret");
    WriteBrokenPdf(damaged, BrokenKind::Garbage);
    const QString script = Path("links.js");
    {
        // The inner scope closes the file, which flushes the script to disk before mutool is
        // started on it.
        QFile file(script);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(kLinkScript);
    }
    // The manual's three pages follow the two of plain.pdf; its links are on page 2 and lead
    // to pages 4 and 3, and its bookmarks gather under its file's name.
    const QStringList manualLinks{"2 4", "2 4", "2 3"};
    // Page numbers in this listing count from 1, unlike those of the link script. With two pages
    // of plain.pdf in front, "First" aims at page 2 of the manual and so at 4, "Second" at page 3
    // and so at 5. Only the file's base name changes between the manual and its protected copy.
    const auto manualOutline = [](const QString& name) {
        return "-\t\"" + name +
               "\"\t#page=3&view=Fit\n"
               "|\t\t\"First\"\t#page=4&view=Fit\n"
               "-\t\t\"Second\"\t#page=5&view=Fit\n"
               "|\t\t\t\"Inner\"\t#page=5&zoom=100,0,0\n";
    };

    struct Case {
        const char* name;
        QString input;
        int pages;
        QStringList links;
        QString outline;
        int passwordQuestions;
        bool refused;
    };
    // The page count is the two pages of plain.pdf plus those of the input: 2 + 2 = 4 and 2 + 3 =
    // 5. The damaged file adds none, so 2 remain.
    const Case cases[] = {
        {"plain", other, 4, {}, "", 0, false},
        {"named destinations and bookmarks", manual, 5, manualLinks, manualOutline("manual"), 0,
         false},
        {"protected", locked, 5, manualLinks, manualOutline("locked"), 1, false},
        {"damaged", damaged, 2, {}, "", 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int asked = 0;
        // The callback is set anew for each case because it counts into that case's own variable.
        // It also proves that a question is asked for no file but the protected one.
        registry->Features().documents.SetAskPassword([&](const QString& path) {
            EXPECT_EQ(path, locked);
            ++asked;
            return std::optional<std::string>("secret");
        });
        for (const QString& file : {plain, c.input}) {
            const QVariantMap check = CheckMergeFile(file);
            // Status 2 goes with a reason, status 0 with an empty one. The protected file also
            // ends at 0, since the callback supplies its password during the check.
            EXPECT_EQ(check["status"].toInt(), file == damaged ? 2 : 0);
            EXPECT_EQ(check["reason"].toString().isEmpty(), file != damaged);
        }

        // With both text arguments empty, the first file gives the merged document its name and
        // folder, hence plain(merged).pdf beside plain.pdf.
        const QVariantList failures = MergeFiles({Url(plain), Url(c.input)}, "", "");

        // The counter is read after the merge, so it covers both steps: a second question during
        // the merge would make it 2 for the protected file.
        EXPECT_EQ(asked, c.passwordQuestions) << "asked when added, not again when merged";
        // This has to be an assertion that ends the test, because the next block reads the first
        // element of the list.
        ASSERT_EQ(failures.size(), c.refused ? 1 : 0);
        if (c.refused) {
            EXPECT_EQ(failures[0].toMap()["url"].toUrl(), Url(damaged));
            EXPECT_FALSE(failures[0].toMap()["reason"].toString().isEmpty());
        }
        const QString merged = Path("plain(merged).pdf");
        const QString saved = Path("saved.pdf");
        ASSERT_NE(Model(merged), nullptr);
        ASSERT_TRUE(savedAs(*Model(merged), saved));
        EXPECT_TRUE(QpdfAccepts(saved.toStdString()));
        EXPECT_EQ(PagesInFile(saved), c.pages);
        // Splitting leaves an empty piece after the last newline. Skipping it makes a document
        // without links give an empty list, which equals the expected one.
        EXPECT_EQ(ToolOutput("mutool", {"run", script, saved}).split('\n', Qt::SkipEmptyParts),
                  c.links);
        EXPECT_EQ(ToolOutput("mutool", {"show", saved, "outline"}), c.outline);
        // Closing frees the name for the next case. With the document still open, the next merge
        // would be called "plain(merged) 2.pdf" and the lookup would find the old one.
        registry->closeModel(Url(merged));
    }
}

// The second case checks the same file again and still expects a question, so the password given
// in the first case must not be carried over.
TEST_F(RegistryTest, CheckingAProtectedFileAsksAgainAfterAWrongPasswordAndStopsOnDecline) {
    const QString locked = Path("locked.pdf");
    WriteEncryptedPdf(locked, "pw");
    const struct {
        const char* name;
        std::vector<std::optional<std::string>> answers;
        int status;
    } cases[] = {
        {"wrong, then right", {std::string("nope"), std::string("pw")}, 0},
        {"declined", {std::nullopt}, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::size_t asked = 0;
        registry->Features().documents.SetAskPassword(
            [&](const QString&) -> std::optional<std::string> {
                // Answers are used up in order: "nope" moves the counter to 1, "pw" to 2. Any
                // further question is declined without being counted, which in the first case
                // would change the status from 0 to 3.
                return asked < c.answers.size() ? c.answers[asked++] : std::nullopt;
            });
        EXPECT_EQ(CheckMergeFile(locked)["status"].toInt(), c.status);
        EXPECT_EQ(asked, c.answers.size());
    }

    // The merge window closed before the engine answered: nobody is asked, nothing is told.
    int asked = 0;
    int answers = 0;
    registry->Features().documents.SetAskPassword([&](const QString&) {
        ++asked;
        return std::optional<std::string>("pw");
    });
    QObject::connect(registry.get(), &Kestrix::PDF::ModelController::mergeFileChecked,
                     [&answers] { ++answers; });
    // The check is started directly and forgotten at once, before any wait, so that its result can
    // only arrive after it was dropped.
    registry->checkMergeFile(Url(locked));
    registry->forgetCheckedFiles();
    // Without this wait the two zeros below would prove nothing, as the pending work might not
    // have run yet.
    WaitForActions();
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(answers, 0);
}

TEST_F(RegistryTest, MergingOpensOneNewDocumentWithThePagesOfEveryFileInOrder) {
    // The PDF writer and the image writer do not create missing folders.
    QDir().mkpath(Path("a/b"));
    const QString report = Path("a/b/report.pdf");
    const QString photo = Path("a/b/photo.png");
    WritePagesOfWidths(report, 100, 2);
    WritePicture(photo);

    MergeFiles({Url(report), Url(photo)}, "", "");
    const QString merged = Path("a/b/report(merged).pdf");
    // The last number follows the page count: two report pages and one for the picture make 3.
    EXPECT_EQ(log, QStringList({"documentOpened " + merged, "selectChanged 0 3", "switchToFSP"}));
    const QList<int> widths = PageWidths(merged);
    ASSERT_EQ(widths.size(), 3);
    // Only the report's widths are known in advance. The picture's page is checked further down by
    // comparing the saved file with the open model.
    EXPECT_EQ(widths.mid(0, 2), QList<int>({100, 101}));
    EXPECT_TRUE(Model(merged)->containsTempDoc());
    // Nothing is written at the path the document is named after until the user saves it.
    EXPECT_FALSE(QFile::exists(merged));
    ASSERT_TRUE(savedAs(*Model(merged), Path("saved.pdf")));
    EXPECT_EQ(FilePageWidths(Path("saved.pdf")), widths);

    // A second merge of the same file never lands in the open merged document.
    log.clear();
    MergeFiles({Url(report)}, "", "");
    // The number is added although no such file exists on disk, so names of open documents count
    // as taken too.
    const QString second = Path("a/b/report(merged) 2.pdf");
    EXPECT_EQ(log, QStringList({"documentOpened " + second, "selectChanged 0 2", "switchToFSP"}));
    EXPECT_EQ(PageWidths(second), QList<int>({100, 101}));
    EXPECT_EQ(PageCount(merged), 3);

    // A destination document names the folder, whatever the list holds.
    log.clear();
    // The destination gives only the folder; the name still comes from the report.
    MergeFiles({Url(report)}, "", Url(Path("out/doc.pdf")).toString());
    EXPECT_EQ(log.value(0), "documentOpened " + Path("out/report(merged).pdf"));
}

TEST_F(RegistryTest, AFileThatCannotBeMergedIsReportedAndTheOthersAreMerged) {
    const QString a = Path("a.pdf");
    const QString c = Path("c.pdf");
    // Widths 100 to 102 belong to a.pdf and 300 to c.pdf, so a width list shows which files were
    // merged and in what order.
    WritePagesOfWidths(a, 100, 3);
    WritePagesOfWidths(c, 300, 1);
    const QUrl missing = Url(Path("b.pdf"));
    const QUrl remote("https://example.com/x.pdf");
    const QUrl unreadable = Url(Path("unreadable.pdf"));
    WritePagesOfWidths(unreadable.toLocalFile(), 200, 1);
    QFile::setPermissions(unreadable.toLocalFile(), QFileDevice::WriteOwner);
    const QString merged = Path("a(merged).pdf");
    // The refused file stands in the middle, at the front and at the end of the list. When it
    // comes first, the merged document is still named after a.pdf.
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
    // Root can read a file whatever its mode bits say, and the unreadable file would then be
    // merged without a failure. The object lives until the loop is done.
    const Folvex::Test::UserFilePermissions asAUser;
    // Inside the loop this name hides the path of c.pdf declared above.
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
        // Each case expects the same merged name, so the document must be closed before the next
        // one.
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
    // Drops the entries made by opening the document, so that the empty log below speaks of the
    // merge alone.
    log.clear();

    const QVariantList failures =
        MergeFiles({Url(Path("gone.pdf")), Url(Path("broken.pdf"))}, "", "");
    EXPECT_EQ(failures.size(), 2);
    EXPECT_EQ(log, QStringList());
    EXPECT_EQ(registry->Features().documents.GetDocumentTabs(), std::vector<QString>{current});

    // Appending goes to the current document. The widths 500, 100, 101 show that current.pdf still
    // holds that place after the failed merge.
    registry->appendFiles({{"urls", UrlsOf({Url(a)})}, {"method", "MENU"}});
    EXPECT_EQ(PageWidths(current), QList<int>({500, 100, 101}));
}

// The second argument of the merge names a temporary copy that may be deleted afterwards. Here it
// is given files the test wrote itself, first one from the list and then an open document outside
// it, and both must survive.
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

    MergeFiles({Url(other)}, Url(current).toString(), "");
    EXPECT_TRUE(QFile::exists(current));
}

// Here the copy comes from the registry, so it may be deleted, but only once a merge has taken in
// every file of its list.
TEST_F(RegistryTest, MergingDeletesTheTemporaryCopyItWasGiven) {
    QDir().mkpath(Path("b"));
    const QString current = Path("current.pdf");
    const QString other = Path("b/other.pdf");
    WritePdf(current, 2);
    WritePdf(other, 1);
    Open(current);
    const QUrl copy = TempCopyOfCurrent();
    ASSERT_TRUE(QFile::exists(copy.toLocalFile()));

    // The merge window keeps its list after a failed merge, the copy in it included.
    EXPECT_EQ(MergeFiles({copy, Url(Path("gone.pdf"))}, copy.toString(), "").size(), 1);
    EXPECT_TRUE(QFile::exists(copy.toLocalFile()));

    MergeFiles({copy, Url(other)}, copy.toString(), "");
    // Two pages from the copy and one from other.pdf. The name follows the document the copy was
    // made from.
    EXPECT_EQ(PageCount(Path("b/current(merged).pdf")), 3);
    EXPECT_FALSE(QFile::exists(copy.toLocalFile()));
    // Only the copy goes; the document it was taken from stays on disk.
    EXPECT_TRUE(QFile::exists(current));
}
