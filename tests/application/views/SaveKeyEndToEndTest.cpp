// Runs the whole program on a real X server without a window manager, where nobody hands the
// focus back to the main window when a dialog goes away, changes pages the way a user does and
// saves each change with the Save key, then reads the file back with the command-line tools.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QFile>
#include <QQuickWindow>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <ctime>

#include "BareXServer.h"
#include "ProgramUnderTest.h"
#include "UserInput.h"

namespace {

using namespace ProgramUnderTest;
using namespace UserInput;

constexpr int kPages = 3;
constexpr int kPatience = 20000;

struct Outcome {
    bool deleted = false;
    bool savedAfterDelete = false;
    bool rotated = false;
    bool savedAfterRotation = false;
};
Outcome g_outcome;
QString g_document;

bool AnswerOk() {
    if (!QTest::qWaitFor([] { return ShownMessageBox(); }, kPatience)) return false;
    QList<QQuickItem*> found;
    CollectNamed(ShownMessageBox()->contentItem(), "okButton", found);
    if (found.isEmpty()) return false;
    Click(found.first());
    return QTest::qWaitFor([] { return !ShownMessageBox(); }, kPatience);
}

// Presses Control+S into the main window as X delivers it to the window under the pointer, with
// no activation first, and confirms the overwrite prompt it brings up.
bool SaveByKey(QQuickItem* list, QObject* registry) {
    QTest::keyClick(list->window(), Qt::Key_S, Qt::ControlModifier);
    return AnswerOk() &&
           QTest::qWaitFor([&] { return !IsFileChanged(registry, g_document); }, kPatience);
}

void Use() {
    const auto quit = qScopeGuard([] { QCoreApplication::quit(); });
    if (!QTest::qWaitFor([] { return ThumbnailAt(kPages - 1); }, kPatience)) return;
    QQuickItem* list = FindPagesList();
    QObject* registry = RegistryOf(list);

    Click(ThumbnailAt(1));
    Key(ThumbnailAt(1), Qt::Key_Delete);
    g_outcome.deleted =
        AnswerOk() &&
        QTest::qWaitFor([&] { return list->property("count").toInt() == kPages - 1; }, kPatience);
    if (!g_outcome.deleted) return;
    g_outcome.savedAfterDelete = SaveByKey(list, registry);
    if (!g_outcome.savedAfterDelete) return;

    Click(ThumbnailAt(0));
    Click(ThumbnailAt(0), Qt::RightButton);
    g_outcome.rotated =
        ChooseFromMenu("Rotate Clockwise") &&
        QTest::qWaitFor([&] { return IsFileChanged(registry, g_document); }, kPatience);
    // A backup or sync tool touches the file meanwhile: its bytes stay, so saving goes ahead.
    const timespec touched[] = {{0, UTIME_OMIT}, {::time(nullptr) + 60, 0}};
    ::utimensat(AT_FDCWD, QFile::encodeName(g_document).constData(), touched, 0);
    if (g_outcome.rotated) g_outcome.savedAfterRotation = SaveByKey(list, registry);
}

TEST(SaveKeyEndToEnd, ControlSSavesEachChangeAlsoRightAfterADialog) {
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    g_document = home.filePath("pages.pdf");
    WriteNumberedPages(g_document, kPages);
    BareXServer server;
    ASSERT_FALSE(server.display().isEmpty()) << "Xvfb did not start";
    server.UseForProgram();

    EXPECT_EQ(RunProgram(home, {g_document}, StartUserOf<Use>), 0);

    ASSERT_TRUE(g_outcome.deleted);
    EXPECT_TRUE(g_outcome.savedAfterDelete);
    EXPECT_EQ(Output("qpdf", {"--show-npages", g_document}), QString::number(kPages - 1));
    EXPECT_EQ(Output("mutool", {"draw", "-F", "txt", "-o", "-", g_document}), "Page 1 Page 3");
    ASSERT_TRUE(g_outcome.rotated);
    EXPECT_TRUE(g_outcome.savedAfterRotation);
    EXPECT_TRUE(Output("mutool", {"pages", g_document, "1"}).contains("<Rotate v=\"90\" />"));
}

}  // namespace
