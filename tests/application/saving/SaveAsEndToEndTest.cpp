// Runs the whole program in this process on one document, edits it, saves it under a new name
// through the window's Save as command and checks that the tab follows the document.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QQmlContext>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>
#include <vector>

#include "ModelController.h"
#include "StartUp.h"

// googletest finds PrintTo through the namespace of the argument's type. QString is in the global
// one, so this has to stay outside the unnamed namespace below.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << text.toStdString();
}
inline void PrintTo(const QStringList& lines, std::ostream* out) {
    *out << lines.join(", ").toStdString();
}

namespace {

// Globals, because StartDriver is passed to qAddPreRoutine as a plain function pointer and cannot
// capture the test's locals.
QString g_document;
QString g_savedAs;

// What the driver saw; checked once the program has returned.
struct Outcome {
    QStringList dialogStarts;
    QString tabTitle;
    // Starts as true, so the final expectation fails if check() never ran.
    bool changedAfterSave = true;
    bool gaveUp = false;
    // Index into Driver's steps, 0 for findWindow up to 3 for check; -1 means the guard did not
    // fire.
    int stoppedAtStep = -1;
};
Outcome g_outcome;

// Drawing text needs an application object for its fonts. This one is local, so it is gone before
// RunApplication starts. The painter is declared last and destroyed first, which finishes the page
// while the writer still exists.
void WriteDocument(const QString& path) {
    int argc = 1;
    char name[] = "fixture";
    char* argv[] = {name, nullptr};
    QGuiApplication app(argc, argv);
    QPdfWriter writer(path);
    QPainter painter(&writer);
    painter.drawText(QPointF(100, 100), "Draft");
}

// Objects made by loaders are not always QObject children of their visual parents, so the
// search walks both trees.
QObject* FindNamed(QObject* object, const QString& name) {
    if (!object) return nullptr;
    if (object->objectName() == name) return object;
    QObjectList next = object->children();
    // Visual children whose QObject parent is this item are in the list already; adding only the
    // others avoids walking them twice.
    if (auto* item = qobject_cast<QQuickItem*>(object))
        for (QQuickItem* child : item->childItems())
            if (child->parent() != object) next.append(child);
    for (QObject* child : next)
        if (QObject* found = FindNamed(child, name)) return found;
    return nullptr;
}

QObject* FindInWindows(const QString& name) {
    for (QWindow* window : QGuiApplication::topLevelWindows()) {
        if (QObject* found = FindNamed(window, name)) return found;
        // A window is no QQuickItem, so FindNamed cannot follow visual children from it; the
        // content item is where they start.
        if (auto* quick = qobject_cast<QQuickWindow*>(window))
            if (QObject* found = FindNamed(quick->contentItem(), name)) return found;
    }
    return nullptr;
}

// titleAt is reached by name through the meta-object, with QVariant for argument and result. If
// the call fails, the title stays empty and matches no document.
QString CurrentTabTitle(QObject* tabs) {
    QVariant title;
    QMetaObject::invokeMethod(tabs, "titleAt", Q_RETURN_ARG(QVariant, title),
                              Q_ARG(QVariant, tabs->property("currentIndex")));
    return title.toString();
}

// Steps run in order; each is polled until it reports done, as the window loads asynchronously.
class Driver : public QObject {
public:
    // Runs while the application object is being constructed, so it only sets up timers; nothing
    // is looked up before the event loop delivers their ticks.
    Driver() {
        m_steps = {[this] { return findWindow(); }, [this] { return edit(); },
                   [this] { return saveAs(); }, [this] { return check(); }};
        connect(&m_poll, &QTimer::timeout, this, &Driver::poll);
        m_poll.start(100);
        // A guard so a broken window ends the run instead of hanging it.
        QTimer::singleShot(30000, this, [this] {
            g_outcome.gaveUp = true;
            g_outcome.stoppedAtStep = static_cast<int>(m_next);
            QCoreApplication::quit();
        });
    }

private:
    // Takes at most one step per tick, so the event loop runs between steps. A step returning
    // false is tried again 100 ms later.
    void poll() {
        if (m_next < m_steps.size() && m_steps[m_next]()) ++m_next;
        if (m_next == m_steps.size()) {
            m_poll.stop();
            QCoreApplication::quit();
        }
    }

    bool findWindow() {
        m_tabs = FindInWindows("mainWindow");
        m_action = FindInWindows("saveAndSaveAsAction");
        // The objects can exist before the document has loaded, so the tab's title, a full file
        // URL here, must match as well.
        if (!m_tabs || !m_action ||
            CurrentTabTitle(m_tabs) != QUrl::fromLocalFile(g_document).toString())
            return false;
        QQmlContext* context = qmlContext(m_tabs);
        m_registry = qobject_cast<Kestrix::PDF::ModelController*>(
            context ? context->contextProperty("modelController").value<QObject*>() : nullptr);
        if (!m_registry) return false;
        // Replaces the file dialog, which nobody could answer here, and records the path it would
        // have started from.
        m_registry->SetSaveFileChooser([](const QString&, const QString& start, const QString&) {
            g_outcome.dialogStarts << start;
            return g_savedAs;
        });
        return true;
    }

    bool edit() {
        m_registry->rotatePages({0}, true);
        return true;
    }

    bool saveAs() {
        // Polled until the rotation has enabled the command.
        if (!m_action->property("enabled").toBool()) return false;
        QMetaObject::invokeMethod(m_action, "trigger");
        return true;
    }

    // Looks just once, on the tick after the trigger, and asks for the document by its new URL.
    bool check() {
        g_outcome.tabTitle = CurrentTabTitle(m_tabs);
        g_outcome.changedAfterSave = m_registry->isFileChanged(QUrl::fromLocalFile(g_savedAs));
        return true;
    }

    QTimer m_poll;
    std::vector<std::function<bool()>> m_steps;
    std::size_t m_next = 0;
    QObject* m_tabs = nullptr;
    QObject* m_action = nullptr;
    Kestrix::PDF::ModelController* m_registry = nullptr;
};

void StartDriver() {
    // Allocated on the heap because its timers fire long after this function has returned.
    new Driver();
}

TEST(SaveAsEndToEnd, TheTabFollowsTheDocumentToItsNewName) {
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    g_document = home.filePath("draft.pdf");
    g_savedAs = home.filePath("final.pdf");
    // Set before WriteDocument, which already constructs a QGuiApplication.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    WriteDocument(g_document);
    qputenv("HOME", home.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", home.filePath("config").toLocal8Bit());
    qputenv("XDG_DATA_HOME", home.filePath("data").toLocal8Bit());
    qputenv("QT_QUICK_BACKEND", "software");

    // argv points into these two arrays, so they must live until RunApplication returns.
    QByteArray program("folvex");
    QByteArray file = g_document.toLocal8Bit();
    char* argv[] = {program.data(), file.data(), nullptr};
    int argc = 2;
    // Registered only after WriteDocument, since the routine runs whenever an application object
    // is constructed and would otherwise start the driver there.
    qAddPreRoutine(StartDriver);
    EXPECT_EQ(Kestrix::PDF::RunApplication(argc, argv), 0);

    EXPECT_FALSE(g_outcome.gaveUp) << "stopped at step " << g_outcome.stoppedAtStep;
    EXPECT_EQ(g_outcome.dialogStarts, QStringList{g_document});
    EXPECT_EQ(g_outcome.tabTitle, QUrl::fromLocalFile(g_savedAs).toString());
    EXPECT_FALSE(g_outcome.changedAfterSave);
    EXPECT_TRUE(QFile::exists(g_savedAs));
}

}  // namespace
