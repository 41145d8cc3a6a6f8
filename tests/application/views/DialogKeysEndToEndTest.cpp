// Answers the program's message boxes with the keyboard on an X server without a window manager:
// Return takes the default button and Escape cancels or closes, for an error, the delete prompt
// and the save prompt before closing a tab; the main window takes the keys typed right after a box
// has gone. A wrong password is told inside the password prompt that asks again.
#include <gtest/gtest.h>

#include <QFile>
#include <QGuiApplication>
#include <QPointer>
#include <QProcess>
#include <QQuickWindow>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <map>

#include "BareXServer.h"
#include "ProgramUnderTest.h"
#include "Tools.h"
#include "UserInput.h"
#include "WindowDriving.h"

namespace {

using namespace ProgramUnderTest;
using namespace UserInput;

constexpr int kPages = 3;
constexpr int kPatience = 20000;

QString g_document;
QString g_broken;
QString g_locked;

QQuickWindow* MainWindow() {
    return WindowNamed("FolvexMainWindow");
}
QQuickItem* PagesList() {
    QQuickItem* list = FindPagesList();
    return list && list->property("count").toInt() > 0 ? list : nullptr;
}
int PageCount() {
    return PagesList() ? PagesList()->property("count").toInt() : 0;
}
int ShownPage() {
    QQuickItem* field = Visible("pageNumberInput");
    return field ? field->property("text").toInt() : 0;
}
QObject* Registry() {
    return RegistryOf(MainWindow()->contentItem());
}
void Open(const QString& path) {
    const QVariantMap opening{{"urls", QVariantList{QUrl::fromLocalFile(path)}},
                              {"method", "DROP"}};
    QMetaObject::invokeMethod(Registry(), "openDocuments", Q_ARG(QVariantMap, opening));
}
bool HasFocus(QWindow* window) {
    return window && QGuiApplication::focusWindow() == window;
}
bool MainWindowTakesKeys() {
    return HasFocus(MainWindow()) && MainWindow()->activeFocusItem();
}
// Keys go to the main window as the X server hands them over, without activating it first.
void PressInMainWindow(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::qWaitFor(MainWindowTakesKeys, kPatience);
    QTest::keyClick(MainWindow(), key, modifiers);
}
// A key typed on the keyboard: the X server hands it to the window that has its focus.
bool TypeOnKeyboard(const QString& key) {
    return QProcess::execute("xdotool", {"key", key}) == 0;
}

struct KeyRow {
    const char* name;
    const char* message;  // the box that must come up
    std::function<void()> raise;
    Qt::Key key;
    std::function<bool()> answered;  // polled once the box has gone
    bool keysBack;  // the page view takes the keys afterwards (not after a box of the thumbnails)
};

struct RowSeen {
    std::string name;
    QString message;
    bool gone = false;
    bool answered = false;
    bool endTyped = false;
};

std::vector<RowSeen> g_seen;
// Per row whose page view takes the keys back: End typed as soon as the box had gone took effect.
std::map<std::string, bool> g_keysTakenAfterBox;
QStringList g_passwordLines;  // the wrong-password line of each prompt, empty while hidden
bool g_openedWithPassword = false;

void RaiseError() {
    Open(g_broken);
}
void RaiseDeletePrompt() {
    Click(ThumbnailAt(1));
    PressInMainWindow(Qt::Key_Delete);
}
void RaiseSavePrompt() {
    if (!IsFileChanged(Registry(), g_document)) Click(Visible("turnRightButtonToolbar"));
    QTest::qWaitFor([] { return IsFileChanged(Registry(), g_document); }, kPatience);
    PressInMainWindow(Qt::Key_W, Qt::ControlModifier);
}
bool StillOpenAndChanged() {
    return PagesList() && IsFileChanged(Registry(), g_document);
}
bool SavedAndClosed() {
    return !PagesList() &&
           Output("qpdf", {"--show-npages", g_document}) == QString::number(kPages - 1);
}

const char* const kError = "Could not open the file.";
const char* const kDelete = "Are you sure you want to delete this page?";
const char* const kSave = "Are you sure you want to save changes before closing.";

const std::vector<KeyRow>& Rows() {
    static const std::vector<KeyRow> rows = {
        {"error, Return", kError, RaiseError, Qt::Key_Return, [] { return PagesList(); }, true},
        {"error, Escape", kError, RaiseError, Qt::Key_Escape, [] { return PagesList(); }, true},
        {"delete, Escape", kDelete, RaiseDeletePrompt, Qt::Key_Escape,
         [] { return PageCount() == kPages; }, false},
        {"delete, Return", kDelete, RaiseDeletePrompt, Qt::Key_Return,
         [] { return PageCount() == kPages - 1; }, false},
        {"save, Escape", kSave, RaiseSavePrompt, Qt::Key_Escape, StillOpenAndChanged, true},
        {"save, Return", kSave, RaiseSavePrompt, Qt::Key_Return, SavedAndClosed, false},
    };
    return rows;
}

void AnswerByKey(const KeyRow& row) {
    RowSeen seen{row.name};
    row.raise();
    QQuickWindow* box = nullptr;
    // Keys reach the box once the X server has given it the focus.
    if (QTest::qWaitFor([&] { return HasFocus(box = ShownMessageBox()); }, kPatience)) {
        seen.message = box->property("errorMessage").toString();
        // Typed on the keyboard: the press puts the box away, its release goes to whatever has
        // the focus then.
        TypeOnKeyboard(row.key == Qt::Key_Return ? "Return" : "Escape");
        seen.gone = QTest::qWaitFor([] { return !ShownMessageBox(); }, kPatience);
        // Typed before the program's next turn, as by a user who types on while the program is
        // still busy with the answer.
        if (seen.gone && row.keysBack) seen.endTyped = TypeOnKeyboard("End");
        seen.answered = seen.gone && QTest::qWaitFor(row.answered, kPatience);
    }
    g_seen.push_back(seen);
}

QString PasswordLine(QQuickWindow* prompt) {
    QQuickItem* line = ItemIn(prompt, "wrongPasswordLine");
    return line && line->isVisible() ? line->property("text").toString() : QString();
}

void TypePassword(const QString& password) {
    QQuickWindow* prompt = nullptr;
    if (!QTest::qWaitFor([&] { return HasFocus(prompt = WindowNamed("passwordDialog")); },
                         kPatience))
        return;
    g_passwordLines << PasswordLine(prompt);
    const QPointer<QQuickWindow> answered(prompt);
    for (const QChar letter : password) QTest::keyClick(prompt, letter.toLatin1());
    QTest::keyPress(prompt, Qt::Key_Return);
    QTest::qWaitFor([&] { return !answered || !answered->isVisible(); }, kPatience);
}

void Use() {
    const auto quit = qScopeGuard([] { QCoreApplication::quit(); });
    if (!QTest::qWaitFor([] { return PagesList() && ThumbnailAt(kPages - 1); }, kPatience)) return;
    for (const KeyRow& row : Rows()) {
        AnswerByKey(row);
        if (!g_seen.back().answered) return;  // the next rows build on this one
        if (!row.keysBack) continue;
        const auto atLastPage = [] { return ShownPage() == PageCount(); };
        g_keysTakenAfterBox[row.name] =
            g_seen.back().endTyped && QTest::qWaitFor(atLastPage, kPatience);
        PressInMainWindow(Qt::Key_Home);
        QTest::qWaitFor([] { return ShownPage() == 1; }, kPatience);
    }
    Open(g_locked);
    TypePassword("wrong");
    TypePassword("user");
    g_openedWithPassword = QTest::qWaitFor([] { return PageCount() == kPages; }, kPatience);
}

TEST(DialogKeysEndToEnd, ReturnAndEscapeAnswerEveryMessageBox) {
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    g_document = home.filePath("pages.pdf");
    WriteNumberedPages(g_document, kPages);
    g_broken = home.filePath("broken.pdf");
    QFile broken(g_broken);
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly) && broken.write("not a document") > 0);
    broken.close();
    g_locked = home.filePath("locked.pdf");
    ASSERT_TRUE(Folvex::Test::EncryptPdf(g_document.toStdString(), g_locked.toStdString(), "user",
                                         "owner"));
    BareXServer server;
    ASSERT_FALSE(server.display().isEmpty()) << "Xvfb did not start";
    server.UseForProgram();

    EXPECT_EQ(RunProgram(home, {g_document}, StartUserOf<Use>), 0);

    ASSERT_EQ(g_seen.size(), Rows().size());
    for (std::size_t i = 0; i < g_seen.size(); ++i) {
        EXPECT_EQ(g_seen[i].message, Rows()[i].message) << g_seen[i].name;
        EXPECT_TRUE(g_seen[i].gone) << g_seen[i].name;
        EXPECT_TRUE(g_seen[i].answered) << g_seen[i].name;
    }
    const std::map<std::string, bool> allTaken = {
        {"error, Return", true}, {"error, Escape", true}, {"save, Escape", true}};
    EXPECT_EQ(g_keysTakenAfterBox, allTaken);
    EXPECT_EQ(g_passwordLines, QStringList({"", "Wrong password. Try again."}));
    EXPECT_TRUE(g_openedWithPassword);
}

}  // namespace
