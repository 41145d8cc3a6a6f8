// Opens documents in the real program on an X server without a window manager and uses them at
// once, the way a new user does: the page keys work without a click first, also after the Open
// dialog and after choosing another tab; page 1 can be managed from the menu; the Open dialog
// lists the PDFs and pictures of a folder; landscape thumbnails show whole; the tab name's tool
// tip goes away on a click; and the window loads without binding loops.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QQuickWindow>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include "BareXServer.h"
#include "FileDialogListing.h"
#include "ProgramUnderTest.h"
#include "UserInput.h"
#include "WindowDriving.h"

namespace {

using namespace ProgramUnderTest;
using namespace UserInput;

constexpr int kPatience = 20000;

struct Outcome {
    QVariantList selectedAtOpening;
    bool deleteEnabledAtOpening = false;
    bool firstPageTurnedFromMenu = false;
    int pageAfterEndAtOpening = 0;
    QVariantList selectedAfterEnd;  // until the user selects, the framed page is the selected one
    QStringList listedByOpenDialog;
    int pageAfterEndInOpenedTab = 0;
    int pageAfterHomeInChosenTab = 0;
    int pageAfterEndInClickedTab = 0;
    bool landscapeThumbnailWhole = false;
    bool tipShownOnHover = false;
    bool tipShownAfterClick = true;
    QStringList bindingLoops;
};
Outcome g_outcome;
QString g_portrait;
QString g_folder;
QtMessageHandler g_previousHandler = nullptr;

void CatchBindingLoops(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (text.contains("Binding loop")) g_outcome.bindingLoops << text;
    g_previousHandler(type, context, text);
}

QQuickWindow* MainWindow() {
    return WindowNamed("FolvexMainWindow");
}
int ShownPage() {
    QQuickItem* field = Visible("pageNumberInput");
    return field ? field->property("text").toInt() : 0;
}
QQuickItem* Panel() {
    for (QQuickItem* item = ThumbnailAt(0); item; item = item->parentItem())
        if (item->property("selectedItems").isValid()) return item;
    return nullptr;
}
QQuickItem* TabNamed(const QString& path) {
    for (QQuickItem* button : ItemsNamed("closeTabButton"))
        if (button->parentItem()->property("title") == QUrl::fromLocalFile(path).toString())
            return button->parentItem();
    return nullptr;
}
// A key as the window gets it from the X server: no activation first, so it reaches the page
// view only when the window and the view hold the focus already.
int PageAfterKey(Qt::Key key, int expected) {
    QTest::keyClick(MainWindow(), key);
    QTest::qWaitFor([&] { return ShownPage() == expected; }, kPatience);
    return ShownPage();
}
bool DocumentShown(int pages) {
    QQuickItem* list = FindPagesList();
    QQuickItem* page = list && list->property("count").toInt() == pages
                           ? PageItemAt(list, list->property("currentIndex").toInt())
                           : nullptr;
    return page && page->property("imageOriginalWidth").toInt() > 0 && ThumbnailAt(0);
}

void UseRightAfterOpening() {
    QQuickItem* panel = Panel();
    g_outcome.selectedAtOpening = panel->property("selectedItems").toList();
    QObject* deleteItem = MainWindow()->findChild<QObject*>("deleteMenuItem");
    g_outcome.deleteEnabledAtOpening = deleteItem && deleteItem->property("enabled").toBool();
    QMetaObject::invokeMethod(MainWindow()->findChild<QObject*>("rotateRightMenuItem"), "trigger");
    g_outcome.firstPageTurnedFromMenu = QTest::qWaitFor(
        [] { return ThumbnailAt(0) && ThumbnailAt(0)->width() > ThumbnailAt(0)->height(); },
        kPatience);
    g_outcome.pageAfterEndAtOpening = PageAfterKey(Qt::Key_End, 3);
    g_outcome.selectedAfterEnd = panel->property("selectedItems").toList();
}

// The Open dialog on the folder: what it lists, then three of its files opened.
void OpenThroughTheDialog() {
    QTest::keyClick(MainWindow(), Qt::Key_O, Qt::ControlModifier);
    QFileDialog* dialog = nullptr;
    if (!QTest::qWaitFor([&] { return (dialog = ShownFileDialog()); }, kPatience)) return;
    dialog->setDirectory(g_folder);
    const QStringList wanted = {"a.pdf", "b.png", "c.jpg", "d.jpeg", "e.bmp", "wide.pdf"};
    QTest::qWaitFor([&] { return ListedFileNames(dialog) == wanted; }, kPatience);
    g_outcome.listedByOpenDialog = ListedFileNames(dialog);
    dialog->findChild<QLineEdit*>("fileNameEdit")->setText("\"wide.pdf\" \"b.png\" \"a.pdf\"");
    QMetaObject::invokeMethod(dialog, "accept");
}

bool LandscapeThumbnailWhole() {
    QQuickItem* thumbnail = ThumbnailAt(0);
    QQuickItem* clip = thumbnail;
    while (clip && !clip->clip()) clip = clip->parentItem();
    if (!clip || thumbnail->width() <= thumbnail->height()) return false;
    // With the 5-pixel frame of the current page around it.
    const QRectF framed =
        thumbnail->mapRectToScene(thumbnail->boundingRect()).adjusted(-5, -5, 5, 5);
    return clip->mapRectToScene(clip->boundingRect()).contains(framed);
}

void HoverAndClickTab(QQuickItem* tab) {
    const QPoint centre = tab->mapToScene(QPointF(tab->width() / 2, tab->height() / 2)).toPoint();
    QTest::mouseMove(MainWindow(), centre - QPoint(2, 0));
    QTest::mouseMove(MainWindow(), centre);
    g_outcome.tipShownOnHover = QTest::qWaitFor([] { return Visible("mainToolTip"); }, kPatience);
    QTest::mouseClick(MainWindow(), Qt::LeftButton, Qt::NoModifier, centre);
    g_outcome.tipShownAfterClick = Visible("mainToolTip") != nullptr;
}

void Use() {
    const auto quit = qScopeGuard([] { QCoreApplication::quit(); });
    if (!QTest::qWaitFor([] { return DocumentShown(3) && Panel(); }, kPatience)) return;
    UseRightAfterOpening();

    OpenThroughTheDialog();
    const QString opened = QDir(g_folder).filePath("a.pdf");
    if (!QTest::qWaitFor([&] { return TabNamed(opened) && DocumentShown(3); }, kPatience)) return;
    g_outcome.pageAfterEndInOpenedTab = PageAfterKey(Qt::Key_End, 3);

    // The first tab, chosen by key, was left at its last page.
    QTest::keyClick(MainWindow(), Qt::Key_Tab, Qt::ControlModifier);
    if (!QTest::qWaitFor([] { return ShownPage() == 3 && DocumentShown(3); }, kPatience)) return;
    g_outcome.pageAfterHomeInChosenTab = PageAfterKey(Qt::Key_Home, 1);

    QQuickItem* wideTab = TabNamed(QDir(g_folder).filePath("wide.pdf"));
    HoverAndClickTab(wideTab);
    if (!QTest::qWaitFor([] { return DocumentShown(2); }, kPatience)) return;
    g_outcome.landscapeThumbnailWhole = LandscapeThumbnailWhole();
    g_outcome.pageAfterEndInClickedTab = PageAfterKey(Qt::Key_End, 2);
    SaveShot(MainWindow(), "opening.png");
}

void StartUser() {
    g_previousHandler = qInstallMessageHandler(CatchBindingLoops);
    QTimer::singleShot(0, Use);
}

TEST(OpeningEndToEnd, DocumentsAnswerAtOnceWithoutAWindowManager) {
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    g_portrait = home.filePath("portrait.pdf");
    WriteNumberedPages(g_portrait, 3);
    g_folder = home.filePath("folder");
    ASSERT_TRUE(QDir().mkpath(g_folder));
    ASSERT_TRUE(QFile::copy(g_portrait, QDir(g_folder).filePath("a.pdf")));
    WriteNumberedPages(QDir(g_folder).filePath("wide.pdf"), 2, {}, QPageLayout::Landscape);
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(Qt::red);
    for (const char* name : {"b.png", "c.jpg", "d.jpeg", "e.bmp"})
        ASSERT_TRUE(picture.save(QDir(g_folder).filePath(name)));
    QFile notes(QDir(g_folder).filePath("notes.txt"));
    ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
    BareXServer server;
    ASSERT_FALSE(server.display().isEmpty()) << "Xvfb did not start";
    server.UseForProgram();

    EXPECT_EQ(RunProgram(home, {g_portrait}, StartUser), 0);
    qInstallMessageHandler(nullptr);

    EXPECT_EQ(g_outcome.selectedAtOpening, QVariantList{0});
    EXPECT_TRUE(g_outcome.deleteEnabledAtOpening);
    EXPECT_TRUE(g_outcome.firstPageTurnedFromMenu);
    EXPECT_EQ(g_outcome.pageAfterEndAtOpening, 3);
    EXPECT_EQ(g_outcome.selectedAfterEnd, QVariantList{2});
    EXPECT_EQ(g_outcome.listedByOpenDialog,
              QStringList({"a.pdf", "b.png", "c.jpg", "d.jpeg", "e.bmp", "wide.pdf"}));
    EXPECT_EQ(g_outcome.pageAfterEndInOpenedTab, 3);
    EXPECT_EQ(g_outcome.pageAfterHomeInChosenTab, 1);
    EXPECT_TRUE(g_outcome.tipShownOnHover);
    EXPECT_FALSE(g_outcome.tipShownAfterClick);
    EXPECT_TRUE(g_outcome.landscapeThumbnailWhole);
    EXPECT_EQ(g_outcome.pageAfterEndInClickedTab, 2);
    EXPECT_TRUE(g_outcome.bindingLoops.isEmpty())
        << g_outcome.bindingLoops.join("\n").toStdString();
}

}  // namespace
