// Runs the whole program on one document, edits it, saves it under a new name through the
// window's Save as command and checks that the tab follows the document.
#include <gtest/gtest.h>

#include <QFile>
#include <QGuiApplication>
#include <QObject>
#include <QQmlContext>
#include <QTemporaryDir>
#include <QUrl>
#include <QWindow>

#include "ModelController.h"
#include "ProgramUnderTest.h"

// Makes a failed comparison print readable text. GoogleTest finds this overload through the
// argument's namespace, so it has to stay in the global one, where QString lives.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << text.toStdString();
}
inline void PrintTo(const QStringList& lines, std::ostream* out) {
    *out << lines.join(", ").toStdString();
}

namespace {

using namespace ProgramUnderTest;

// Both paths are globals because the start routine takes no arguments; the test sets them before
// the program runs.
QString g_document;
QString g_savedAs;

// What the driver saw; checked once the program has returned.
struct Outcome {
    QStringList dialogStarts;
    QString tabTitle;
    // Starts as true so that a run which never reaches check() fails the test.
    bool changedAfterSave = true;
    bool gaveUp = false;
};
Outcome g_outcome;

QString Url(const QString& path) {
    return QUrl::fromLocalFile(path).toString();
}

// The Save as command is an action of the window's menu bar, which is no item.
QObject* ActionNamed(const QString& name) {
    for (QWindow* window : QGuiApplication::topLevelWindows())
        if (QObject* action = window->findChild<QObject*>(name)) return action;
    return nullptr;
}

class Driver : public QObject {
public:
    Driver()
        : m_driver({[this] { return findWindow(); }, [this] { return edit(); },
                    [this] { return saveAs(); }, [this] { return check(); }},
                   &g_outcome.gaveUp, 60000) {}

private:
    QString currentTitle() const {
        QVariant title;
        QMetaObject::invokeMethod(m_tabs, "titleAt", Q_RETURN_ARG(QVariant, title),
                                  Q_ARG(QVariant, m_tabs->property("currentIndex")));
        return title.toString();
    }

    // Polled until the window, its action and the tab of the document are all there; the later
    // steps rely on the pointers set here.
    bool findWindow() {
        const QList<QQuickItem*> tabs = ItemsNamed("mainWindow");
        m_action = ActionNamed("saveAndSaveAsAction");
        if (tabs.isEmpty() || !m_action) return false;
        m_tabs = tabs.first();
        // The window can exist before its document's tab does, so the title decides when loading
        // has come far enough.
        if (currentTitle() != Url(g_document)) return false;
        m_registry = qobject_cast<Kestrix::PDF::ModelController*>(
            qmlContext(m_tabs)->contextProperty("modelController").value<QObject*>());
        if (!m_registry) return false;
        // Stands in for the file dialog, which would wait for a user. It records the path the
        // dialog would start at and answers with the new name.
        m_registry->Features().saving.SetSaveFileChooser(
            [](const QString&, const QString& start, const QString&) {
                g_outcome.dialogStarts << start;
                return g_savedAs;
            });
        return true;
    }

    bool edit() {
        // Rotating the page leaves an unsaved change, without which a clean state after saving
        // would prove nothing.
        m_registry->rotatePages({0}, true);
        return true;
    }

    bool saveAs() {
        // A disabled action ignores its trigger, so the step waits until it is enabled.
        if (!m_action->property("enabled").toBool()) return false;
        QMetaObject::invokeMethod(m_action, "trigger");
        return true;
    }

    // Runs at a later tick than the save and reads once without waiting, so a title that has not
    // followed by then fails the test.
    bool check() {
        g_outcome.tabTitle = currentTitle();
        g_outcome.changedAfterSave = m_registry->isFileChanged(QUrl::fromLocalFile(g_savedAs));
        return true;
    }

    // Built before the pointers below are initialised, which is fine because its steps first run
    // from the event loop.
    StepDriver m_driver;
    QQuickItem* m_tabs = nullptr;
    QObject* m_action = nullptr;
    Kestrix::PDF::ModelController* m_registry = nullptr;
};

void StartDriver() {
    new Driver();
}

TEST(SaveAsEndToEnd, TheTabFollowsTheDocumentToItsNewName) {
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    g_document = home.filePath("draft.pdf");
    g_savedAs = home.filePath("final.pdf");
    WriteNumberedPages(g_document, 2);

    EXPECT_EQ(RunProgram(home, {g_document}, StartDriver), 0);

    EXPECT_FALSE(g_outcome.gaveUp);
    // One entry shows that the chooser was asked exactly once, starting from the document's own
    // path.
    EXPECT_EQ(g_outcome.dialogStarts, QStringList{g_document});
    EXPECT_EQ(g_outcome.tabTitle, Url(g_savedAs));
    EXPECT_FALSE(g_outcome.changedAfterSave);
    EXPECT_TRUE(QFile::exists(g_savedAs));
}

}  // namespace
