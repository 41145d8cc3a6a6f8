// Runs each action of the thumbnail page menu that answers through a dialog, clicked in the real
// menu of the real program, through its dialog to the file it writes, and reads that file back
// with the command-line tools.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QImage>
#include <QLineEdit>
#include <QProcess>
#include <QQmlContext>
#include <QQuickWindow>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <functional>

#include "ProgramUnderTest.h"
#include "UserInput.h"
#include "WindowDriving.h"

namespace {

using namespace ProgramUnderTest;
using namespace UserInput;

constexpr int kPages = 4;
constexpr int kPatience = 20000;

struct MenuCase {
    const char* entry;
    std::vector<int> clicked;  // thumbnails clicked in order, the later ones with Control
    const char* chosen;        // the file chosen in the save dialog, or null
    const char* written;       // the file written for it
};

// Extracting two pages picked in reverse keeps them in document order: the selection is
// ascending and the written document follows it.
const MenuCase kCases[] = {
    {"Extract", {1}, "extracted.pdf", "extracted.pdf"},
    {"Extract", {2, 0}, "picked-backwards.pdf", "picked-backwards.pdf"},
    {"Save page as image...", {1}, "image.png", "image_page_2.png"},
    {"Delete page", {1}, nullptr, nullptr},
};

struct Outcome {
    std::vector<std::string> done;
    bool savedAfterDelete = false;
};
Outcome g_outcome;
QString g_folder;
QString g_document;

void ClickMessageButton(const QString& button) {
    QList<QQuickItem*> found;
    CollectNamed(ShownMessageBox()->contentItem(), button, found);
    if (!found.isEmpty()) Click(found.first());
}

bool RunCase(const MenuCase& menuCase) {
    // Under a window manager the main window takes clicks again only once the dialog has gone.
    QWindow* window = ThumbnailAt(0)->window();
    window->requestActivate();
    if (!QTest::qWaitFor([window] { return !ShownFileDialog() && window->isActive(); }, kPatience))
        return false;
    for (std::size_t i = 0; i < menuCase.clicked.size(); ++i)
        Click(ThumbnailAt(menuCase.clicked[i]), Qt::LeftButton,
              i == 0 ? Qt::NoModifier : Qt::ControlModifier);
    Click(ThumbnailAt(menuCase.clicked.back()), Qt::RightButton);
    if (!ChooseFromMenu(menuCase.entry)) return false;

    if (!menuCase.chosen) {
        if (!QTest::qWaitFor([] { return ShownMessageBox(); }, kPatience)) return false;
        ClickMessageButton("okButton");
        return true;
    }
    QFileDialog* dialog = nullptr;
    if (!QTest::qWaitFor([&] { return (dialog = ShownFileDialog()); }, kPatience)) return false;
    auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
    if (!name) return false;
    QTest::keyClick(name, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(name, g_folder + "/" + menuCase.chosen);
    QTest::keyClick(name, Qt::Key_Return);
    const QString written = g_folder + "/" + menuCase.written;
    return QTest::qWaitFor([&] { return QFileInfo(written).size() > 0; }, kPatience);
}

void Use() {
    const auto quit = qScopeGuard([] { QCoreApplication::quit(); });
    if (!QTest::qWaitFor([] { return ThumbnailAt(kPages - 1); }, kPatience)) return;
    for (const MenuCase& menuCase : kCases) {
        if (!RunCase(menuCase)) return;
        g_outcome.done.push_back(menuCase.entry);
    }
    // The deletion reaches the file through Save.
    QQuickItem* list = FindPagesList();
    QObject* registry = qmlContext(list)->contextProperty("modelController").value<QObject*>();
    if (!QTest::qWaitFor([&] { return list->property("count").toInt() == kPages - 1; }, kPatience))
        return;
    Key(list, Qt::Key_S, Qt::ControlModifier);
    g_outcome.savedAfterDelete = QTest::qWaitFor(
        [&] {
            if (ShownMessageBox()) ClickMessageButton("okButton");
            return !IsFileChanged(registry, g_document);
        },
        kPatience);
}

// The text of every page, in order, as the command-line tool reads it.
QString TextOf(const QString& pdf) {
    return Output("mutool", {"draw", "-F", "txt", "-o", "-", pdf});
}

TEST(PageMenuEndToEnd, EveryDialogActionOfThePageMenuWritesItsFile) {
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    g_folder = home.path();
    g_document = home.filePath("four.pdf");
    WriteNumberedPages(g_document, kPages);
    EXPECT_EQ(RunProgram(home, {g_document}, StartUserOf<Use>), 0);

    std::vector<std::string> all;
    for (const MenuCase& menuCase : kCases) all.push_back(menuCase.entry);
    ASSERT_EQ(g_outcome.done, all);
    EXPECT_EQ(Output("qpdf", {"--show-npages", home.filePath("extracted.pdf")}), "1");
    EXPECT_EQ(TextOf(home.filePath("extracted.pdf")), "Page 2");
    EXPECT_EQ(TextOf(home.filePath("picked-backwards.pdf")), "Page 1 Page 3");
    const QImage image(home.filePath("image_page_2.png"));
    EXPECT_FALSE(image.isNull());
    EXPECT_GT(image.height(), image.width());
    EXPECT_TRUE(g_outcome.savedAfterDelete);
    EXPECT_EQ(TextOf(g_document), "Page 1 Page 3 Page 4");
}

}  // namespace
