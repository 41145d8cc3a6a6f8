// Runs the whole program and merges files through the merge window with real clicks, as a user
// does: open the window from the start page, add a manual, a protected copy of it (typing its
// password), a damaged file and one that is deleted before Combine; combine: the window goes,
// the box names the file left out in full and the merged document shows its thumbnails; save
// the result. The saved file is read back with qpdf and mutool.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "PasswordDialog.h"
#include "PdfFixtures.h"
#include "ProgramUnderTest.h"
#include "Tools.h"
#include "UserInput.h"
#include "WindowDriving.h"

namespace {

using namespace ProgramUnderTest;
using namespace UserInput;
using Kestrix::PDF::Pdfium::Test::MakePdf;
using Kestrix::PDF::Pdfium::Test::NumberedPages;
using Kestrix::PDF::Pdfium::Test::PageObjectNumber;

constexpr int kPatience = 30000;

struct Outcome {
    QString refusedMessage;  // when the damaged file was added
    int passwordQuestions = 0;
    int listedAfterAdding = -1;
    bool windowClosed = false;
    QString failedMessage;  // after Combine, with a listed file gone
    bool failedMessageFits = false;
    int previewState = -1;  // of the merged document's view
    QVariantList selectedThumbnails;
    bool saved = false;
};
Outcome g_outcome;
QString g_folder;

// Three pages like a typeset manual: the first links to the third by the name "p3", the
// outline's "Second" leads there too, and the catalog's name tree says where "p3" is.
void WriteManual(const QString& path) {
    auto pages = NumberedPages(3);
    pages[0].annotations = "<< /Type /Annot /Subtype /Link /Rect [0 0 100 100] /Dest (p3) >>";
    const int outline = PageObjectNumber(3);
    const auto ref = [](int number) { return std::to_string(number) + " 0 R"; };
    Kestrix::PDF::Pdfium::Test::WriteFile(
        path.toStdString(),
        MakePdf(pages,
                "/Outlines " + ref(outline) + " /Names << /Dests << /Names [(p3) [" +
                    ref(PageObjectNumber(2)) + " /Fit]] >> >>",
                {},
                {"<< /Type /Outlines /First " + ref(outline + 1) + " /Last " + ref(outline + 2) +
                     " /Count 2 >>",
                 "<< /Title (First) /Parent " + ref(outline) + " /Next " + ref(outline + 2) +
                     " /Dest [" + ref(PageObjectNumber(0)) + " /Fit] >>",
                 "<< /Title (Second) /Parent " + ref(outline) + " /Prev " + ref(outline + 1) +
                     " /Dest (p3) >>"}));
}

// Types `names` (absolute paths, quoted when several) into the file dialog once it shows; the
// dialog may run its own event loop inside the click that opens it.
void AnswerFileDialog(const QString& names) {
    QFileDialog* dialog = ShownFileDialog();
    auto* field = dialog ? dialog->findChild<QLineEdit*>("fileNameEdit") : nullptr;
    if (!field) {
        QTimer::singleShot(50, [names] { AnswerFileDialog(names); });
        return;
    }
    // Typed key by key, the field's completer would take the paths apart.
    field->setText(names);
    QTest::keyClick(field, Qt::Key_Return);
}

// Types the password into each native password dialog that shows while files are added.
bool g_adding = false;
void AnswerPasswordDialogs() {
    if (!g_adding) return;
    auto* dialog =
        qobject_cast<Kestrix::PDF::UI::PasswordDialog*>(QApplication::activeModalWidget());
    if (dialog && dialog->isVisible()) {
        ++g_outcome.passwordQuestions;
        QTest::keyClicks(dialog->findChild<QLineEdit*>("passwordLine"), "secret");
        QTest::mouseClick(dialog->findChild<QPushButton*>("acceptButton"), Qt::LeftButton);
    }
    QTimer::singleShot(50, AnswerPasswordDialogs);
}

// A long name, so that the line that names the file wraps in the message box.
const char kGone[] = "a manual with a long name that is deleted before the merge.pdf";

// Whether every line of the message box's text shows above its buttons.
bool FitsItsText(QQuickWindow* box) {
    QQuickItem* message = ItemIn(box, "dialogMessage");
    QQuickItem* buttons = ItemIn(box, "dialogButtons");
    return message && buttons && message->property("lineCount").toInt() > 2 &&
           message->y() + message->property("contentHeight").toReal() <= buttons->y() &&
           buttons->y() + buttons->height() <= box->height();
}

// Clicks the message box's button and returns the message it showed.
QString AcknowledgeMessage(bool* fits = nullptr) {
    QQuickWindow* box = nullptr;
    if (!QTest::qWaitFor([&] { return (box = ShownMessageBox()); }, kPatience)) return {};
    const QString text = box->property("errorMessage").toString();
    if (fits) *fits = FitsItsText(box);
    Click(ItemIn(box, "okButton"));
    QTest::qWaitFor([] { return !ShownMessageBox(); }, kPatience);
    return text;
}

void Use() {
    const auto quit = qScopeGuard([] { QCoreApplication::quit(); });
    QQuickItem* merge = nullptr;
    if (!QTest::qWaitFor([&] { return (merge = Visible("mergeButton")); }, kPatience)) return;
    Click(merge);
    QQuickWindow* window = nullptr;
    if (!QTest::qWaitFor([&] { return (window = WindowNamed("mergeWindow")); }, kPatience)) return;

    g_adding = true;
    AnswerPasswordDialogs();
    QStringList names;
    for (const char* name : {"manual.pdf", "locked.pdf", "damaged.pdf", kGone})
        names << '"' + QDir(g_folder).filePath(name) + '"';
    QTimer::singleShot(0, [names] { AnswerFileDialog(names.join(' ')); });
    Click(ItemIn(window, "addFilesButton"));
    g_outcome.refusedMessage = AcknowledgeMessage();
    QQuickItem* list = ItemIn(window, "mergeFilesList");
    QTest::qWaitFor([&] { return list->property("count").toInt() >= 3; }, kPatience);
    g_adding = false;
    g_outcome.listedAfterAdding = list->property("count").toInt();

    QFile::remove(QDir(g_folder).filePath(kGone));
    Click(ItemIn(window, "combineFilesButton"));
    g_outcome.windowClosed = QTest::qWaitFor([] { return !WindowNamed("mergeWindow"); }, kPatience);
    g_outcome.failedMessage = AcknowledgeMessage(&g_outcome.failedMessageFits);

    // The merged document opens in its thumbnails, all of them selected.
    QQuickItem* tabs = WaitForDocumentTabs(kPatience);
    QObject* view = nullptr;
    const auto thumbnailsShown = [&] {
        view = tabs ? Call(tabs, "activeContentView").value<QObject*>() : nullptr;
        return view && view->property("previewState").toInt() == 2 && ThumbnailAt(5);
    };
    QTest::qWaitFor(thumbnailsShown, kPatience);
    if (!view) return;
    g_outcome.previewState = view->property("previewState").toInt();
    if (auto* thumbnails = view->property("thumbnailList").value<QObject*>())
        g_outcome.selectedThumbnails = thumbnails->property("selectedItems").toList();

    // The merged document has no file yet: Save asks where to write it.
    const QString saved = QDir(g_folder).filePath("merged.pdf");
    QTimer::singleShot(0, [saved] { AnswerFileDialog(saved); });
    Key(ThumbnailAt(0), Qt::Key_S, Qt::ControlModifier);
    g_outcome.saved = QTest::qWaitFor([&] { return QFileInfo(saved).size() > 0; }, kPatience);
}

TEST(MergeWindowEndToEnd, FilesAreCheckedWhenAddedAndMergedWithTheirLinksAndBookmarks) {
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    g_folder = home.path();
    const QString manual = home.filePath("manual.pdf");
    WriteManual(manual);
    ASSERT_TRUE(Folvex::Test::EncryptPdf(
        manual.toStdString(), home.filePath("locked.pdf").toStdString(), "secret", "owner"));
    QFile damaged(home.filePath("damaged.pdf"));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    damaged.write("%PDF-1.4\nnot a document");
    damaged.close();
    ASSERT_TRUE(QFile::copy(manual, home.filePath(kGone)));

    EXPECT_EQ(RunProgram(home, {}, StartUserOf<Use>), 0);

    EXPECT_TRUE(g_outcome.refusedMessage.startsWith("Cannot add file: damaged.pdf.\n"))
        << g_outcome.refusedMessage.toStdString();
    EXPECT_EQ(g_outcome.passwordQuestions, 1);
    EXPECT_EQ(g_outcome.listedAfterAdding, 3);
    EXPECT_TRUE(g_outcome.windowClosed) << "the merge is done, with a file left out";
    EXPECT_EQ(g_outcome.failedMessage,
              QString("These files could not be merged:\n") + kGone + ": The file does not exist.");
    EXPECT_TRUE(g_outcome.failedMessageFits);
    EXPECT_EQ(g_outcome.previewState, 2) << "full-screen thumbnails";
    EXPECT_EQ(g_outcome.selectedThumbnails, QVariantList({0, 1, 2, 3, 4, 5}));
    ASSERT_TRUE(g_outcome.saved);

    const QString merged = home.filePath("merged.pdf");
    EXPECT_TRUE(Folvex::Test::QpdfAccepts(merged.toStdString()));
    EXPECT_EQ(Output("qpdf", {"--show-npages", merged}), "6");
    EXPECT_EQ(Output("mutool", {"show", merged, "outline"}),
              "- \"manual\" #page=1&view=Fit | \"First\" #page=1&view=Fit | \"Second\" "
              "#page=3&view=Fit - \"locked\" #page=4&view=Fit | \"First\" #page=4&view=Fit | "
              "\"Second\" #page=6&view=Fit");
}

}  // namespace
