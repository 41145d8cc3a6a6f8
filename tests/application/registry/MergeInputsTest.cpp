// Merging the kinds of file users bring, the way the merge window does: every file is checked
// as it is added, then the list is merged. The saved result is read back with qpdf and mutool.
#include <QFile>
#include <QProcess>
#include <optional>

#include "Fixtures.h"
#include "RegistryFixture.h"
#include "Tools.h"
#include "model/DocumentWriter.h"

using namespace RegistryFixtures;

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

using Folvex::Test::ToolOutput;

}  // namespace

// Each input is merged behind the same two-page file, so any page number from the input is
// expected two higher in the result.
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
        // Leaving this block closes the file, so the whole script is on disk when mutool reads it.
        QFile file(script);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(kLinkScript);
    }
    // The manual's three pages follow the two of plain.pdf; its links are on page 2 and lead
    // to pages 4 and 3, and its bookmarks gather under its file's name.
    const QStringList manualLinks{"2 4", "2 4", "2 3"};
    // Builds the listing expected from mutool, with pages counted from 1. The manual's first page
    // lands on 3, which is where the entry named after the file points.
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
    // The plain input has no bookmarks of its own and expects an empty outline, so a file without
    // bookmarks gets no entry under its name.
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
        registry->SetAskPassword([&](const QString& path) {
            EXPECT_EQ(path, locked);
            ++asked;
            return std::optional<std::string>("secret");
        });
        // Both files are checked before the merge. This is where the protected file's password is
        // asked for, and the merge must then manage without asking.
        for (const QString& file : {plain, c.input}) {
            const QVariantMap check = CheckMergeFile(file);
            EXPECT_EQ(check["status"].toInt(), file == damaged ? 2 : 0);
            EXPECT_EQ(check["reason"].toString().isEmpty(), file != damaged);
        }

        const QVariantList failures = MergeFiles({Url(plain), Url(c.input)}, "", "");

        EXPECT_EQ(asked, c.passwordQuestions) << "asked when added, not again when merged";
        // Stops the test on a wrong count, since the block below reads the first failure.
        ASSERT_EQ(failures.size(), c.refused ? 1 : 0);
        if (c.refused) {
            EXPECT_EQ(failures[0].toMap()["url"].toUrl(), Url(damaged));
            EXPECT_FALSE(failures[0].toMap()["reason"].toString().isEmpty());
        }
        const QString merged = Path("plain(merged).pdf");
        const QString saved = Path("saved.pdf");
        ASSERT_NE(Model(merged), nullptr);
        ASSERT_TRUE(Model(merged)->Writer().SaveDocumentAs(saved));
        // The tool must start and must end with 0. It returns other codes for errors and for
        // warnings, so a file it had to repair fails here as well.
        EXPECT_EQ(QProcess::execute("qpdf", {"--check", saved}), 0);
        EXPECT_EQ(PagesInFile(saved), c.pages);
        EXPECT_EQ(ToolOutput("mutool", {"run", script, saved}).split('\n', Qt::SkipEmptyParts),
                  c.links);
        EXPECT_EQ(ToolOutput("mutool", {"show", saved, "outline"}), c.outline);
        // The next case expects the same merged name, which is free only once this document is
        // closed.
        registry->closeModel(Url(merged));
    }
}

TEST_F(RegistryTest, CheckingAProtectedFileAsksAgainAfterAWrongPasswordAndStopsOnDecline) {
    const QString locked = Path("locked.pdf");
    WriteEncryptedPdf(locked, "pw");
    // Each case lists the answers in the order they are given; an empty optional stands for the
    // user declining.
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
        registry->SetAskPassword([&](const QString&) -> std::optional<std::string> {
            // The counter is both the index of the next answer and the number used. After "nope"
            // and "pw" it is 2, and a question beyond the list counts as declined.
            return asked < c.answers.size() ? c.answers[asked++] : std::nullopt;
        });
        EXPECT_EQ(CheckMergeFile(locked)["status"].toInt(), c.status);
        // Equality shows that each listed answer was needed: the wrong password led to a second
        // question.
        EXPECT_EQ(asked, c.answers.size());
    }

    // The merge window closed before the engine answered: nobody is asked, nothing is told.
    int asked = 0;
    int answers = 0;
    // This callback would give the right password, so a check that was not dropped would show up
    // in both counters.
    registry->SetAskPassword([&](const QString&) {
        ++asked;
        return std::optional<std::string>("pw");
    });
    QObject::connect(registry.get(), &Kestrix::PDF::ModelController::mergeFileChecked,
                     [&answers] { ++answers; });
    registry->checkMergeFile(Url(locked));
    // Called before the wait, while the result of the check is still to come.
    registry->forgetCheckedFiles();
    // Lets the started work finish, so that the zeros mean silence and not merely that nothing has
    // run yet.
    WaitForActions();
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(answers, 0);
}
