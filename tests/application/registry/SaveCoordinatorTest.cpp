/*
 * Checks saving from the request to the written file: in place, under a new path, several
 * documents at once, and the cases that fail or need the user's word. A test writes real
 * documents, marks them changed or edits their pages, asks for a save and waits in SavesAnswered,
 * because the answer comes after the call returns. It then compares the ordered log, the change
 * flags and often the pages in the file. The log shows that closing a tab or quitting follows only
 * a save that succeeded.
 */
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTest>

#include "DocumentKeys.h"
#include "Fixtures.h"
#include "PdfFixture.h"
#include "RegistryFixture.h"
#include "SmallDisk.h"
#include "Tools.h"
#include "WorkerAnswers.h"
#include "documenthub/IPDFProvider.h"

using namespace RegistryFixtures;

namespace {
// Whole log lines, signal name first. The line breaks belong to the text of the dialog.
const QString kSaveError =
    "errorDialogRequested Can't save changes to this file.\nTry to save to another\nfile or "
    "folder.";
const QString kOpenElsewhere =
    "errorDialogRequested This file is open in another tab.\nClose that tab or choose another "
    "name.";
}  // namespace

TEST_F(RegistryTest, SavingInPlaceAsksToCloseOrQuitOnlyAfterTheFileIsWritten) {
    const QString a = Path("work/a.pdf");
    QDir().mkpath(Path("work"));
    WritePdf(a, 2);
    Open(a);
    // The first number logged is 2 when the tab is to close and 0 otherwise; quitting does not
    // alter it. The order is fixed too: the result of the save, then the tab, then the program.
    const struct {
        bool closeTab, quit;
        QStringList expected;
    } cases[] = {
        {false, false, {"TrackDocumentSaved 0 true"}},
        {true, false, {"TrackDocumentSaved 2 true", "closeTabRequest " + a}},
        {false, true, {"TrackDocumentSaved 0 true", "quitProgramRequest"}},
        {true, true, {"TrackDocumentSaved 2 true", "closeTabRequest " + a, "quitProgramRequest"}},
    };
    for (const auto& c : cases) {
        // Set again for each case, because the save before it cleared the flag.
        Model(a)->SetHasChanges(true);
        log.clear();
        registry->saveCurrentDocument(c.closeTab, c.quit);
        ASSERT_TRUE(SavesAnswered());
        EXPECT_EQ(log, c.expected) << c.closeTab << c.quit;
        EXPECT_FALSE(registry->isFileChanged(Url(a)));
    }

    // The folder is gone: the save fails, says so, and neither closes nor quits.
    QDir(Path("work")).removeRecursively();
    Model(a)->SetHasChanges(true);
    log.clear();
    registry->saveCurrentDocument(true, true);
    ASSERT_TRUE(SavesAnswered());
    // The error comes before the failed result, and neither request follows although both were
    // asked for. The document stays changed, so the user can still save it elsewhere.
    EXPECT_EQ(log, QStringList({kSaveError, "TrackDocumentSaved 2 false"}));
    EXPECT_TRUE(registry->isFileChanged(Url(a)));
}

// A save asked while another runs waits for its answer, so the two never interleave; the
// registry says it saves until both are answered.
TEST_F(RegistryTest, ASaveAskedWhileAnotherRunsWaitsForItsAnswer) {
    const QString a = Path("a.pdf");
    const QString b = Path("b.pdf");
    WritePdf(a, 2);
    WritePdf(b, 3);
    OpenAll({a, b});
    Model(a)->SetHasChanges(true);
    Model(b)->SetHasChanges(true);
    QSignalSpy saving(registry.get(), &Kestrix::PDF::ModelController::savingChanged);
    log.clear();
    {
        // While the hold lives, the save of a cannot be answered. Both requests are therefore
        // pending when the checks run, and the log must still be empty. The end of the block lets
        // the work go on.
        Kestrix::PDF::Testing::WorkerHold hold(*registry->Features().engine,
                                               Model(a)->GetDocumentId());
        registry->saveDocument(Url(a), false, false);
        registry->saveAll(false);
        EXPECT_TRUE(registry->IsSaving());
        EXPECT_TRUE(log.isEmpty());
    }
    ASSERT_TRUE(SavesAnswered());
    // The answers come in the order of the requests: first the single save, then the one for all
    // documents, which writes b.
    EXPECT_EQ(log, QStringList({"TrackDocumentSaved 0 true", "TrackDocumentSaved 3 true"}));
    EXPECT_FALSE(registry->isFileChanged(Url(a)));
    EXPECT_FALSE(registry->isFileChanged(Url(b)));
    // One change when saving starts and one when it ends. If the state dropped between the two
    // saves, the count would be four.
    EXPECT_EQ(saving.count(), 2);
}

TEST_F(RegistryTest, SaveAsMovesTheDocumentToItsNewPathOnlyOnceTheFileIsWritten) {
    const QString a = Path("a.pdf");
    WritePdf(a, 3);
    Open(a);
    Model(a)->SetHasChanges(true);

    log.clear();
    // The target folder does not exist, so the write fails. The tab, the current path and the
    // published model must all still carry the old path afterwards.
    registry->onSaveAs(Url(Path("missing/folder/a.pdf")), true, true);
    ASSERT_TRUE(SavesAnswered());
    EXPECT_EQ(log, QStringList({kSaveError, "TrackDocumentSaved 1 false"}));
    EXPECT_EQ(registry->Features().documents.GetDocumentTabs(), std::vector<QString>{a});
    EXPECT_EQ(registry->getCurrentDocumentPath(), Url(a));
    EXPECT_TRUE(Published(a));
    EXPECT_TRUE(registry->isFileChanged(Url(a)));

    const QString saved = Path("saved.pdf");
    log.clear();
    registry->onSaveAs(Url(saved), true, true);
    ASSERT_TRUE(SavesAnswered());
    // The rename comes first, so the later requests name the document by its new path. A close
    // request for the old path would match no open tab.
    EXPECT_EQ(log, QStringList({"documentRenamed " + a + " " + saved, "refreshTabRequest " + saved,
                                "TrackDocumentSaved 1 true", "closeTabRequest " + saved,
                                "quitProgramRequest"}));
    EXPECT_EQ(registry->Features().documents.GetDocumentTabs(), std::vector<QString>{saved});
    EXPECT_EQ(registry->getCurrentDocumentPath(), Url(saved));
    EXPECT_TRUE(Published(saved));
    EXPECT_FALSE(Published(a));
    EXPECT_FALSE(registry->isFileChanged(Url(saved)));
    EXPECT_EQ(PagesInFile(saved), 3);
    const auto id = Model(saved)->GetDocumentId();
    // The engine has to follow the rename as well, not just the registry's own entries.
    EXPECT_EQ(registry->Features().engine->GetDocumentPath(id).string(), saved.toStdString());

    log.clear();
    // An empty URL ends the request at once: no error, no tracked result, and neither closing nor
    // quitting.
    registry->onSaveAs(QUrl(), true, true);  // a cancelled dialog
    ASSERT_TRUE(SavesAnswered());
    EXPECT_TRUE(log.isEmpty());
}

// A full disk: the save says why, the file and the changes stay, and Save As elsewhere works.
TEST_F(RegistryTest, ASaveOnAFullDiskSaysSoAndKeepsFileAndChanges) {
    Folvex::Test::SmallDisk disk(Path("disk").toStdString());
    if (!disk.mounted()) GTEST_SKIP() << "mounting a small file system needs root";
    const QString a = QString::fromStdString(disk.PathOf("a.pdf"));
    WritePdf(a, 3);
    // The bytes are kept so that the file can be compared after the failed save; a page count
    // alone could miss damage.
    const std::string original = Folvex::Test::ReadFile(a.toStdString());
    Open(a);
    Model(a)->SetHasChanges(true);
    // The disk is filled only now, since writing and opening the document needed room on it.
    ASSERT_TRUE(disk.LeaveFree(0));

    log.clear();
    registry->saveCurrentDocument(true, true);
    ASSERT_TRUE(SavesAnswered());
    EXPECT_EQ(log, QStringList({"errorDialogRequested The disk is full, so the file was not "
                                "saved.\nYour changes are kept: free some space\nor use Save As "
                                "to save to another disk.",
                                "TrackDocumentSaved 2 false"}));
    EXPECT_TRUE(registry->isFileChanged(Url(a)));
    EXPECT_EQ(Folvex::Test::ReadFile(a.toStdString()), original);
    // Nothing but the document is left on the disk, so the failed save leaves no partial file
    // behind.
    EXPECT_EQ(disk.Files(), std::vector<std::string>{"a.pdf"});

    const QString elsewhere = Path("elsewhere.pdf");
    log.clear();
    registry->onSaveAs(Url(elsewhere), false, false);
    ASSERT_TRUE(SavesAnswered());
    // Only the last entry is compared, because a move to a new path logs other lines before the
    // result.
    EXPECT_EQ(log.last(), "TrackDocumentSaved 1 true");
    EXPECT_EQ(PagesInFile(elsewhere), 3);
    EXPECT_FALSE(registry->isFileChanged(Url(elsewhere)));
}

TEST_F(RegistryTest, SaveAsOverAnotherOpenDocumentIsRefusedAndLosesNothing) {
    const QString a = Path("a.pdf");
    const QString b = Path("b.pdf");
    WritePdf(a, 2);
    WritePdf(b, 3);
    // The link gives the file of a second name. Comparing path strings would miss that it is the
    // same document, and the save would overwrite a file that is open in another tab.
    QFile::link(a, Path("link-to-a.pdf"));
    OpenAll({a, b});
    registry->switchTab(Url(b));
    Model(b)->SetHasChanges(true);

    for (const QString& target : {a, Path("link-to-a.pdf")}) {
        log.clear();
        registry->onSaveAs(Url(target), true, true);
        ASSERT_TRUE(SavesAnswered());
        EXPECT_EQ(log, QStringList({kOpenElsewhere, "TrackDocumentSaved 1 false"}))
            << target.toStdString();
    }
    // Both the file on disk and the open document behind it keep their two pages, and b keeps its
    // three along with its changes.
    EXPECT_EQ(PagesInFile(a), 2);
    EXPECT_EQ(PageCount(a), 2);
    EXPECT_EQ(PageCount(b), 3);
    EXPECT_TRUE(registry->isFileChanged(Url(b)));
    EXPECT_EQ(registry->getCurrentDocumentPath(), Url(b));

    // Its own path is no other document's: that is a plain save.
    log.clear();
    // The result is still logged as 1, as for other Save As requests, but there is no rename line
    // because the path stays the same.
    registry->onSaveAs(Url(b), false, false);
    ASSERT_TRUE(SavesAnswered());
    EXPECT_EQ(log, QStringList({"TrackDocumentSaved 1 true"}));
    EXPECT_EQ(registry->Features().documents.GetDocumentTabs().size(), 2u);
}

TEST_F(RegistryTest, SavingADocumentThatIsNotCurrentActsOnItsOwnEntry) {
    const QString picture = Path("scan.png");
    WritePicture(picture);
    // A picture is opened under a PDF key in the documents folder, not under its own path. Saving
    // it has to ask for a place, which is why the save dialog comes into play below.
    const QString pictureKey = QString::fromStdString(Kestrix::PDF::ImageDocumentKey(picture));
    const QString a = Path("a.pdf");
    WritePdf(a);
    Open(picture);
    Open(a);
    ASSERT_EQ(registry->getCurrentDocumentPath(), Url(a));

    // save() from the close-several-tabs prompt: a cancelled dialog saves nothing of it.
    saveDialogAnswers = QStringList{""};
    log.clear();
    registry->save({Url(a), Url(pictureKey)});
    ASSERT_TRUE(SavesAnswered());
    // Only the picture asks for a path, so one answer is enough for two documents. Cancelling it
    // does not count as a failure: a is written and the result is true.
    EXPECT_EQ(log, QStringList({"TrackDocumentSaved 0 true"}));

    const QString saved = Path("scan-saved.pdf");
    saveDialogAnswers = QStringList{saved};
    saveDialogStarts.clear();
    log.clear();
    registry->saveDocument(Url(pictureKey), true, false);
    ASSERT_TRUE(SavesAnswered());
    // The dialog starts at the key of the document being saved, not at that of the current one.
    EXPECT_EQ(saveDialogStarts, QStringList{pictureKey});
    // Compared with a Save As of the current document, there is no refreshTabRequest here, because
    // the tab on show is another one.
    EXPECT_EQ(log, QStringList({"documentRenamed " + pictureKey + " " + saved,
                                "TrackDocumentSaved 1 true", "closeTabRequest " + saved}));
    EXPECT_EQ(registry->getCurrentDocumentPath(), Url(a));
    EXPECT_TRUE(Published(saved));
    EXPECT_FALSE(Published(pictureKey));
    // Once written to a chosen path, the document no longer counts as a temporary one.
    EXPECT_FALSE(Model(saved)->containsTempDoc());
    EXPECT_EQ(PagesInFile(saved), 1);
}

TEST_F(RegistryTest, SaveAllQuitsOnlyWhenEveryChangedDocumentWasSaved) {
    const QString picture = Path("scan.png");
    WritePicture(picture);
    const QString pictureKey = QString::fromStdString(Kestrix::PDF::ImageDocumentKey(picture));
    enum class Trouble { None, DialogCancelled, SaveFails };
    const struct {
        const char* name;
        Trouble trouble;
        QString saved;
        bool quits;
    } cases[] = {
        {"all saved", Trouble::None, "true", true},
        {"dialog cancelled", Trouble::DialogCancelled, "true", false},
        {"a save fails", Trouble::SaveFails, "false", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The case name doubles as a folder name, so the cases do not meet each other's files.
        const QString folder = Path(c.name) + "/";
        QDir().mkpath(folder + "gone");
        const QString changed = folder + "changed.pdf";
        const QString failing = folder + "gone/failing.pdf";
        const QString untouched = folder + "gone/untouched.pdf";
        WritePdf(changed);
        WritePdf(failing);
        WritePdf(untouched);
        OpenAll({changed, failing, untouched, picture});
        Model(changed)->SetHasChanges(true);
        Model(pictureKey)->SetHasChanges(true);
        // Marked only in the failing case. Its folder is removed below, so this is the one
        // document whose write can fail.
        if (c.trouble == Trouble::SaveFails) Model(failing)->SetHasChanges(true);
        // Unchanged documents are not written, so a folder gone under them is no failure.
        QDir(folder + "gone").removeRecursively();
        const QString pictureSaved = folder + "scan.pdf";
        // One answer, because only the picture needs a dialog. A second dialog would fail the
        // test, and an answer left over is caught after the save.
        saveDialogAnswers =
            QStringList{c.trouble == Trouble::DialogCancelled ? QString() : pictureSaved};
        log.clear();

        registry->saveAll(true);
        ASSERT_TRUE(SavesAnswered());

        EXPECT_TRUE(saveDialogAnswers.isEmpty());
        // The whole batch gives one result. Cancelling the dialog leaves it "true" yet still
        // prevents quitting, so the result alone does not tell whether the program may end.
        EXPECT_EQ(log.filter("TrackDocumentSaved"), QStringList{"TrackDocumentSaved 3 " + c.saved});
        EXPECT_EQ(log.contains("quitProgramRequest"), c.quits);
        // Holds in all three cases: a cancelled dialog or a failed save does not stop the other
        // documents from being written.
        EXPECT_FALSE(registry->isFileChanged(Url(changed)));
        if (c.trouble == Trouble::DialogCancelled) {
            EXPECT_TRUE(registry->isFileChanged(Url(pictureKey)));
        } else {
            // A document saved here moves to its new path like a Save As.
            EXPECT_TRUE(log.contains("documentRenamed " + pictureKey + " " + pictureSaved));
            EXPECT_TRUE(Published(pictureSaved));
            EXPECT_EQ(PagesInFile(pictureSaved), 1);
        }
        // The picture has the same key in each case, so a document left open would carry its state
        // into the next one.
        for (const QString& key : registry->Features().documents.GetDocumentTabs())
            registry->closeModel(Url(key));
    }
}

// A signed document without a page can only be written as a whole new file, which invalidates
// its signature: the save waits for the user's word, and then does all that was asked.
TEST_F(RegistryTest, ASignedDocumentIsRewrittenOnlyOnceTheUserAgrees) {
    const QString plain = Path("plain.pdf");
    WritePdf(plain, 2);
    const QString a = Path("signed.pdf");
    const Folvex::Test::TestSigner signer(Path("signer").toStdString());
    ASSERT_TRUE(signer.Sign(plain.toStdString(), a.toStdString()));
    Open(a);
    registry->deletePages({1});
    // The deletion must be finished before the log is cleared, so that only lines from the save
    // are compared.
    PagesSettled();
    log.clear();

    registry->saveCurrentDocument(true, false);
    ASSERT_TRUE(SavesAnswered());
    // The first attempt is logged as failed and then asks about the signatures. The tab is not
    // closed, and the file keeps its two pages until the user agrees.
    EXPECT_EQ(log, QStringList({"TrackDocumentSaved 2 false", "signaturesWouldBreak " + a}));
    EXPECT_EQ(PagesInFile(a), 2);
    EXPECT_TRUE(registry->isFileChanged(Url(a)));

    log.clear();
    // Takes no arguments: the registry remembers which save was held back and that its tab was to
    // close, so the close request follows now.
    registry->saveBreakingSignatures();
    ASSERT_TRUE(SavesAnswered());
    EXPECT_EQ(log, QStringList({"TrackDocumentSaved 2 true", "closeTabRequest " + a}));
    EXPECT_EQ(PagesInFile(a), 1);
}

TEST_F(RegistryTest, SaveAllWithNothingOpenStillEndsTheProgram) {
    registry->saveAll(true);
    ASSERT_TRUE(SavesAnswered());
    // With no document there is nothing to fail, so the result is true and the program may quit.
    EXPECT_EQ(log, QStringList({"TrackDocumentSaved 3 true", "quitProgramRequest"}));
}

TEST_F(RegistryTest, TheSaveDialogAsksForAPdfFromTheGivenPlace) {
    QStringList asked;
    // Replaces the fixture's chooser with one that records what it is asked. The captured list has
    // to outlive the calls below.
    registry->Features().saving.SetSaveFileChooser(
        [&asked](const QString& caption, const QString& start, const QString& filter) {
            asked << caption << start << filter;
            // The first call makes the list 3 long and gets a path; the second makes it 6 long and
            // gets an empty string, which stands for Cancel.
            return asked.size() > 3 ? QString() : QString("/x/chosen.pdf");
        });
    EXPECT_EQ(registry->getFilePathFromSaveDialog(Url("/x/start.pdf")), Url("/x/chosen.pdf"));
    EXPECT_EQ(asked, QStringList({"Save File As...", "/x/start.pdf", "PDF documents (*.pdf)"}));
    EXPECT_TRUE(registry->getFilePathFromSaveDialog(Url("/x/start.pdf")).isEmpty());  // cancelled
}

// Saving right after page operations, before the engine has done them, writes them too: a
// save-and-close must not drop a deletion still on its way.
TEST_F(RegistryTest, SavingWaitsForThePageOperationsAskedBeforeIt) {
    const QString a = Path("a.pdf");
    // The pages are 100, 101 and 102 points wide, so a width tells which page is left.
    WritePagesOfWidths(a, 100, 3);
    Open(a);
    log.clear();
    registry->deletePages({0});
    // The second index counts in the document as the first deletion leaves it. Page 100 goes, then
    // 101, and 102 remains.
    registry->deletePages({0});
    registry->saveCurrentDocument(true, false);
    ASSERT_TRUE(SavesAnswered());
    // Waits up to a minute for the close request, the last step of a save that had to queue behind
    // two deletions.
    EXPECT_TRUE(QTest::qWaitFor([this] { return log.contains("closeTabRequest " + Path("a.pdf")); },
                                60000));
    // Read from the file, not from the open document, to show that both deletions were written.
    EXPECT_EQ(FilePageWidths(a), QList<int>({102}));
    EXPECT_FALSE(registry->isFileChanged(Url(a)));
}
