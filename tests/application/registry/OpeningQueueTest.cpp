/*
 * Runs files through the opening queue and checks what the registry reports for each outcome:
 * opened, already open, locked, refused or restored. Open and OpenAll return once the queue is
 * idle, and the tests then mostly compare the whole signal log, so order, repeats and unwanted
 * signals are all caught. A batch ends with allDocumentsOpened even when nothing in it opened,
 * whereas password attempts and restored tabs send no such signal. Beside the log, the tests look
 * at the published models, the tab list and the usage events, which must agree with it.
 */
#include <QDir>
#include <QFile>

#include "DocumentKeys.h"
#include "Fixtures.h"
#include "GettingStartedPath.h"
#include "RegistryFixture.h"
#include "UserFilePermissions.h"

using namespace RegistryFixtures;

TEST_F(RegistryTest, OpeningOneDocumentPublishesItsModelAndReportsItOnce) {
    const QString a = Path("a.pdf");
    WritePdf(a, 3);
    Open(a);

    // The model is announced first, and the recent entry follows when the document is really open.
    // Comparing the full list proves that each signal came once.
    EXPECT_EQ(log, QStringList({"documentOpened " + a, "fitToWidth", "addToRecent " + a,
                                "allDocumentsOpened"}));
    EXPECT_TRUE(Published(a));
    EXPECT_EQ(PageCount(a), 3);
    EXPECT_EQ(registry->Features().documents.GetDocumentTabs(), std::vector<QString>{a});

    const auto events = FileOpenedEvents();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].parameters.at("ADDING_METHOD"), "MENU");
    EXPECT_EQ(events[0].parameters.at("PAGES"), "3");
    // The count is taken before this document is added, so the first one reports 0.
    EXPECT_EQ(events[0].parameters.at("OPENED_TABS"), "0");
    // The parameter is missing here, in contrast to the password test below, where it is YES.
    EXPECT_EQ(events[0].parameters.count("FROM_OPENING"), 0u);
}

TEST_F(RegistryTest, OpeningAnOpenDocumentAgainOnlyBringsItsTabForward) {
    const QString a = Path("a.pdf");
    const QString b = Path("b.pdf");
    WritePdf(a);
    WritePdf(b);
    // A link has a different path but leads to the same file, so comparing path strings alone
    // would open a second tab.
    QFile::link(a, Path("link-to-a.pdf"));
    OpenAll({a, b});
    log.clear();

    Open(a);
    Open(Path("link-to-a.pdf"));  // the same file under another name

    // Both requests name the path under which the document was first opened, not that of the link.
    EXPECT_EQ(log, QStringList({"tabSwitchRequested " + a, "allDocumentsOpened",
                                "tabSwitchRequested " + a, "allDocumentsOpened"}));
    EXPECT_EQ(registry->Features().documents.GetDocumentTabs().size(), 2u);
    EXPECT_EQ(FileOpenedEvents().size(), 2u);  // only the two real openings
}

TEST_F(RegistryTest, TwentyOneDocumentsReportTheLimitOnceAfterTheBatch) {
    QStringList paths;
    for (int i = 0; i < 21; ++i) {
        paths << Path(QString("doc%1.pdf").arg(i));
        WritePdf(paths.last());
    }
    OpenAll(paths);

    // Twenty of the 21 files fit; the last one in the list is the one left out.
    EXPECT_EQ(log.filter("documentOpened").size(), 20);
    EXPECT_EQ(log.filter("errorDialogRequested").size(), 1);
    // The message waits until the other files have been handled and comes just before the end of
    // the batch, so the last three entries are enough to check its place.
    EXPECT_EQ(log.mid(log.size() - 3),
              QStringList({"errorDialogRequested Close one or more tabs to open another document.",
                           "TrackError 3", "allDocumentsOpened"}));
    EXPECT_FALSE(Published(paths.last()));
    EXPECT_EQ(registry->Features().documents.GetDocumentTabs().size(), 20u);

    // At the limit an open document still comes forward, without the limit message.
    log.clear();
    Open(paths.first());
    EXPECT_EQ(log, QStringList({"tabSwitchRequested " + paths.first(), "allDocumentsOpened"}));
}

TEST_F(RegistryTest, WrongThenRightPasswordOpensTheDocumentOnce) {
    const QString locked = Path("locked.pdf");
    WriteEncryptedPdf(locked, "open-sesame");

    // The method given here has to survive until the document opens, because the two password
    // calls below pass none.
    Open(locked, "RECENT");
    registry->openDocumentWithPassword({{"url", Url(locked)}, {"password", "wrong"}});
    WaitForOpenings();
    // The first attempt ends its batch although the document is still locked. The wrong password
    // just leads to another request.
    EXPECT_EQ(log, QStringList({"passwordRequested " + locked, "allDocumentsOpened",
                                "passwordRequested " + locked}));
    EXPECT_FALSE(Published(locked));

    log.clear();
    registry->openDocumentWithPassword({{"url", Url(locked)}, {"password", "open-sesame"}});
    WaitForOpenings();
    EXPECT_EQ(log,
              QStringList({"documentOpened " + locked, "fitToWidth", "addToRecent " + locked}));
    EXPECT_TRUE(Published(locked));

    // One event, carrying the method of the first attempt and no trace of the password.
    const auto events = FileOpenedEvents();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].parameters.at("ADDING_METHOD"), "RECENT");
    EXPECT_EQ(events[0].parameters.at("FROM_OPENING"), "YES");
    // Searches the values of all recorded events, not just the opening one, for a part of the
    // right password.
    for (const auto& event : tracker->events)
        for (const auto& parameter : event.parameters)
            EXPECT_EQ(parameter.second.find("sesame"), std::string::npos) << parameter.first;
}

TEST_F(RegistryTest, APictureOpensAsAPdfNamedAfterItInTheDocumentsFolder) {
    const QString picture = Path("scan.png");
    WritePicture(picture);
    // The document is registered under the path of a PDF rather than under the picture's own, so
    // lookups and tab signals use this key.
    const QString key = QString::fromStdString(Kestrix::PDF::ImageDocumentKey(picture));
    ASSERT_TRUE(key.endsWith("/Kestrix Folvex/scan.pdf"));

    Open(picture);
    // The recent list gets the picture, since that is the file that exists and can be opened
    // again.
    EXPECT_EQ(log, QStringList({"documentOpened " + key, "fitToWidth", "addToRecent " + picture,
                                "allDocumentsOpened"}));
    EXPECT_EQ(PageCount(key), 1);

    log.clear();
    // The picture has to be mapped to its key again, or this would convert it a second time.
    Open(picture);
    EXPECT_EQ(log, QStringList({"tabSwitchRequested " + key, "allDocumentsOpened"}));
}

TEST_F(RegistryTest, AnotherPictureOfTheSameNameOpensUnderTheNextFreeName) {
    const QString first = Path("scan.png");
    const QString second = Path("other/scan.jpg");
    // A different folder and extension, but the same base name, so both pictures would like to be
    // scan.pdf.
    QDir().mkpath(Path("other"));
    WritePicture(first);
    WritePicture(second);
    const QString key = QString::fromStdString(Kestrix::PDF::ImageDocumentKey(first));
    // Cutting the four characters of ".pdf" turns "scan.pdf" into "scan", and the result is "scan
    // 2.pdf".
    const QString secondKey = key.chopped(4) + " 2.pdf";

    Open(first);
    log.clear();
    Open(second);
    EXPECT_EQ(log, QStringList({"documentOpened " + secondKey, "fitToWidth",
                                "addToRecent " + second, "allDocumentsOpened"}));
    EXPECT_EQ(PageCount(key), 1);
    EXPECT_EQ(PageCount(secondKey), 1);

    // Each picture must find its own document again; matching by base name would lead both to the
    // first.
    for (const QString& again : {first, second}) {
        log.clear();
        Open(again);
        EXPECT_EQ(log.value(0), "tabSwitchRequested " + (again == first ? key : secondKey));
        // The tab switch and the end of the batch, with no new document in between.
        EXPECT_EQ(log.size(), 2);
    }
}

TEST_F(RegistryTest, BadFilesAreRefusedWithTheirNameAndNothingIsRegistered) {
    const QString broken = Path("broken.pdf");
    WriteBrokenPdf(broken, BrokenKind::Garbage);
    const QString noPages = Path("no-pages.pdf");
    WriteBrokenPdf(noPages, BrokenKind::NoPageTree);
    const QString notPdf = Path("notes.pdf");
    QFile text(notPdf);
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("just some words");
    // Closing flushes the text to disk before the registry reads the file.
    text.close();
    const QString folder = Path("folder.pdf");
    // A folder whose name ends like a document passes a check of the extension, yet has no content
    // to read.
    QDir().mkpath(folder);
    const QString unreadable = Path("unreadable.pdf");
    WritePdf(unreadable);
    QFile::setPermissions(unreadable, QFileDevice::WriteOwner);
    const QString missing = Path("gone.pdf");

    const QString corrupted = "File is not in PDF format or corrupted.";
    struct Case {
        QString path;
        QStringList expected;
    };
    // A missing file differs from the others in two ways: it is removed from the recent list, and
    // its error number is 0 instead of 2. The unreadable file shares the number 2 but has its own
    // text.
    std::vector<Case> cases = {
        {broken, {"documentOpenFailed " + broken + " " + corrupted, "TrackError 2"}},
        {noPages, {"documentOpenFailed " + noPages + " " + corrupted, "TrackError 2"}},
        {notPdf, {"documentOpenFailed " + notPdf + " " + corrupted, "TrackError 2"}},
        {folder, {"documentOpenFailed " + folder + " " + corrupted, "TrackError 2"}},
        {missing,
         {"documentOpenFailed " + missing + " This file may have been moved or deleted.",
          "removeRecent " + missing, "TrackError 0"}},
        {unreadable,
         {"documentOpenFailed " + unreadable +
              " This file cannot be read: you may not have permission to read it.",
          "TrackError 2"}},
    };
    const Folvex::Test::UserFilePermissions asAUser;
    for (const auto& c : cases) {
        log.clear();
        Open(c.path);
        EXPECT_EQ(log, c.expected + QStringList{"allDocumentsOpened"}) << c.path.toStdString();
        EXPECT_FALSE(Published(c.path));
    }
    EXPECT_TRUE(registry->Features().documents.GetDocumentTabs().empty());
    EXPECT_TRUE(FileOpenedEvents().empty());
}

TEST_F(RegistryTest, ATabRefusedWhileOpeningLeavesNothingBehind) {
    const QString a = Path("a.pdf");
    WritePdf(a);
    // Stands in for a window that refuses the tab. The call arrives while documentOpened is still
    // being sent, so the registry has to cope with losing the document in the middle of opening
    // it.
    QObject::connect(registry.get(), &Kestrix::PDF::ModelController::documentOpened, registry.get(),
                     &Kestrix::PDF::ModelController::tabOpenFailed);
    Open(a);

    // The opening stops after the refusal: no fitToWidth and no recent entry follow.
    EXPECT_EQ(log, QStringList({"documentOpened " + a, "allDocumentsOpened"}));
    EXPECT_FALSE(Published(a));
    EXPECT_TRUE(registry->Features().documents.GetDocumentTabs().empty());
    EXPECT_TRUE(FileOpenedEvents().empty());
}

TEST_F(RegistryTest, AUrlThatNamesNoLocalFileIsRefusedAsItCame) {
    registry->openDocument({{"url", QUrl("https://example.org/a.pdf")}});
    WaitForOpenings();
    // A remote address is treated like a missing file, and it is logged in full because it has no
    // local path.
    EXPECT_EQ(log, QStringList({"documentOpenFailed https://example.org/a.pdf This file may have "
                                "been moved or deleted.",
                                "removeRecent https://example.org/a.pdf", "TrackError 0",
                                "allDocumentsOpened"}));
}

TEST_F(RegistryTest, RestoringTabsSkipsLostFilesSilentlyAndNeverDoublesATab) {
    const QString a = Path("a.pdf");
    const QString b = Path("b.pdf");
    const QString c = Path("c.pdf");
    WritePdf(a);
    WritePdf(b);
    WritePdf(c);
    Open(c);  // e.g. handed over on the command line before the session is restored
    log.clear();

    // Of the four entries, a and b are opened, the missing file is passed over without a message,
    // and c already has its tab.
    registry->Features().openings.SetDocumentTabs({a, Path("gone.pdf"), c, b});
    WaitForOpenings();

    EXPECT_EQ(log, QStringList({"documentOpened " + a, "documentOpened " + b}));
    EXPECT_EQ(registry->Features().documents.GetDocumentTabs().size(), 3u);
    // The one event belongs to the opening of c above.
    EXPECT_TRUE(FileOpenedEvents().size() == 1u);  // restoring is no opening by the user

    log.clear();
    registry->Features().openings.SetCurrentDoc(b);
    WaitForOpenings();
    registry->CreateRecentEntry(c);
    EXPECT_EQ(log, QStringList({"tabSwitchRequested " + b, "addToRecent " + c}));
}

TEST_F(RegistryTest, TabListRoundTripsThroughTheNextRun) {
    const QString a = Path("a.pdf");
    const QString b = Path("b.pdf");
    WritePdf(a);
    WritePdf(b);
    OpenAll({a, b});
    // This is a copy, so it keeps the paths while the loop below empties the registry's own list.
    const std::vector<QString> saved = registry->Features().documents.GetDocumentTabs();
    ASSERT_EQ(saved.size(), 2u);
    for (const QString& path : saved) registry->closeModel(Url(path));
    log.clear();

    registry->Features().openings.SetDocumentTabs(saved);
    WaitForOpenings();
    EXPECT_EQ(log.size(), 2);
    auto restored = registry->Features().documents.GetDocumentTabs();
    // Sorted, so that the check depends on which tabs return and not on their order.
    std::sort(restored.begin(), restored.end());
    EXPECT_EQ(restored, (std::vector<QString>{a, b}));
}

TEST_F(RegistryTest, TheGettingStartedDocumentIsReportedOnlyFromTheOpeningBatch) {
    QDir().mkpath(GettingStartedFolder());
    // The name differs from the "Start.pdf" reported by the fixture's helper, so the document must
    // be recognised without matching that file.
    const QString start = GettingStartedFolder() + "Getting Started.pdf";
    WritePdf(start);

    Open(start, "MENU");
    EXPECT_EQ(log.mid(log.size() - 2),
              QStringList({"TrackOpenGettingStarted", "allDocumentsOpened"}));
    EXPECT_TRUE(registry->isGettingStarted());

    registry->closeModel(Url(start));
    log.clear();
    // No password is passed; a document that is not locked opens this way too, but outside a
    // batch.
    registry->openDocumentWithPassword({{"url", Url(start)}});
    WaitForOpenings();
    EXPECT_FALSE(log.contains("TrackOpenGettingStarted"));
    EXPECT_TRUE(IsGettingStartedPath(registry->Features().gettingStarted.get(), start));
    EXPECT_FALSE(
        IsGettingStartedPath(registry->Features().gettingStarted.get(), Path("other.pdf")));
}
