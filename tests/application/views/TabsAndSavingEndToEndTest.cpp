// Runs the whole program on two documents and drives its tabs from the keyboard: switching,
// closing, and closing a document with an unsaved change, where the prompt decides whether the
// change is kept, saved to disk or dropped.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include "ProgramUnderTest.h"
#include "Tools.h"

namespace {

using namespace ProgramUnderTest;

constexpr char kClosePrompt[] = "Are you sure you want to save changes before closing.";

// Driver's steps fill this in while the program runs, and the test reads it after RunProgram has
// returned. The flags for what should happen start as false, so a step that is not reached fails
// its expectation.
struct Outcome {
    bool twoTabs = false;
    bool switchedToFirst = false;
    QStringList titlesAfterClosingSecond;
    bool changedAfterRotation = false;
    QString promptText;
    QStringList titlesAfterCancel;
    bool stillChangedAfterCancel = false;
    QString rotationOnDiskAfterCancel;
    QStringList titlesAfterYes;
    bool gaveUp = false;
};
Outcome g_outcome;
// The paths are globals because Driver's constructor takes no arguments; the test sets them before
// it starts the program.
QString g_first;
QString g_second;

// The rotation of the file's first page as the command-line tool reads it from disk; a page
// without the entry is upright.
QString RotationOnDisk(const QString& path) {
    const Folvex::Test::ToolResult pages =
        Folvex::Test::RunTool("mutool", {"pages", path.toStdString(), "1"});
    // This word equals no rotation, so a failed read cannot pass for an upright page in the
    // comparisons.
    if (pages.exitCode != 0) return "unreadable";
    const QString out = QString::fromStdString(pages.output);
    const QString entry = "<Rotate v=\"";
    const int at = out.indexOf(entry);
    if (at < 0) return "0";
    // For <Rotate v="90" the entry is 11 characters long, so start is the 9 and the next quote
    // ends the value after two characters.
    const int start = at + entry.size();
    return out.mid(start, out.indexOf('"', start) - start);
}

// Tabs report their documents as file URLs, so paths are turned into the same form before they are
// compared.
QString Url(const QString& path) {
    return QUrl::fromLocalFile(path).toString();
}

QQuickWindow* MainWindowOf(QQuickItem* tabs) {
    return tabs ? tabs->window() : nullptr;
}

// The visible message box, if one is shown.
QQuickWindow* ShownDialog() {
    for (QWindow* window : QGuiApplication::topLevelWindows()) {
        auto* quick = qobject_cast<QQuickWindow*>(window);
        // Reading a property that an object lacks gives an invalid QVariant, so windows without
        // errorMessage are passed over.
        if (quick && quick->isVisible() && quick->property("errorMessage").isValid()) return quick;
    }
    return nullptr;
}

// The dialog must not be null. A failed ASSERT leaves only this function, which has to return void
// for it; the calling step goes on.
void ClickDialogButton(QQuickWindow* dialog, const QString& objectName) {
    QList<QQuickItem*> buttons;
    CollectNamed(dialog->contentItem(), objectName, buttons);
    ASSERT_FALSE(buttons.isEmpty()) << objectName.toStdString();
    QQuickItem* button = buttons.first();
    // The click is sent to the dialog's own window, so the button's middle is converted from the
    // button's coordinates to that window's.
    const QPoint centre =
        button->mapToScene(QPointF(button->width() / 2, button->height() / 2)).toPoint();
    QTest::mouseClick(dialog, Qt::LeftButton, Qt::NoModifier, centre);
}

// Each step returns true when it is done and false when it has to be tried again, so a step with a
// side effect guards it or leaves the waiting to the step after it. askToClose stands in the list
// twice: the first prompt is cancelled, the second is answered with yes.
class Driver : public QObject {
public:
    Driver()
        : m_driver({[this] { return findTabs(); }, [this] { return openSecond(); },
                    [this] { return switchTabs(); }, [this] { return firstShown(); },
                    [this] { return closeSecond(); }, [this] { return changeFirst(); },
                    [this] { return askToClose(); }, [this] { return cancel(); },
                    [this] { return askToClose(); }, [this] { return answerYes(); }},
                   &g_outcome.gaveUp) {}

private:
    // Functions written in QML take and return QVariant, hence the argument types here. If the
    // call fails, the result stays invalid and reads as false or as an empty string.
    QVariant call(QObject* target, const char* function, const QVariant& argument) const {
        QVariant result;
        QMetaObject::invokeMethod(target, function, Q_RETURN_ARG(QVariant, result),
                                  Q_ARG(QVariant, argument));
        return result;
    }
    // Document tabs by their file URL, start pages as "start".
    QStringList titles() const {
        QStringList titles;
        const int count = m_tabs->property("count").toInt();
        for (int i = 0; i < count; ++i)
            titles << (call(m_tabs, "isStartPageAt", i).toBool()
                           ? QString("start")
                           : call(m_tabs, "titleAt", i).toString());
        return titles;
    }
    bool isChanged(const QString& path) const { return IsFileChanged(m_registry, path); }
    // Adds Ctrl to the key, so Key_W arrives as Ctrl+W. findTabs must have set m_tabs before.
    void key(Qt::Key key) {
        QQuickWindow* window = MainWindowOf(m_tabs);
        window->requestActivate();
        QTest::keyClick(window, key, Qt::ControlModifier);
    }

    bool findTabs() {
        const QList<QQuickItem*> found = ItemsNamed("mainWindow");
        if (found.isEmpty()) return false;
        m_tabs = found.first();
        m_registry = qmlContext(m_tabs)->contextProperty("modelController").value<QObject*>();
        // Waits until the first document is the only tab and its page list exists; until then the
        // step repeats and looks up both pointers afresh.
        return titles() == QStringList{Url(g_first)} && FindPagesList();
    }

    // The program takes one document from its command line; the second comes as a drop does.
    bool openSecond() {
        // The step repeats until the document is loaded, and without the flag each try would ask
        // to open it again.
        if (!m_openedSecond) {
            const QVariantMap opening{{"urls", QVariantList{QUrl::fromLocalFile(g_second)}},
                                      {"method", "DROP"}};
            QMetaObject::invokeMethod(m_registry, "openDocuments", Q_ARG(QVariantMap, opening));
            m_openedSecond = true;
        }
        g_outcome.twoTabs = titles() == QStringList{Url(g_first), Url(g_second)};
        QQuickItem* list = FindPagesList();
        // The second file has two pages and the first has three, so a count of 2 shows that the
        // new tab's pages are the ones in view.
        return g_outcome.twoTabs && list && list->property("count").toInt() == 2;
    }

    bool switchTabs() {
        // With two tabs open and the second in front, one Ctrl+Tab must come round to the first.
        // The key has a step of its own because sending it again while waiting would switch back.
        key(Qt::Key_Tab);
        return true;
    }
    // The tab's view is made anew between frames.
    bool firstShown() {
        QQuickItem* list = FindPagesList();
        // Both the index and the page count are checked: the index alone could change before the
        // view shows the three pages of the first file.
        g_outcome.switchedToFirst = m_tabs->property("currentIndex").toInt() == 0 && list &&
                                    list->property("count").toInt() == 3;
        return g_outcome.switchedToFirst;
    }

    bool closeSecond() {
        // Goes back to the second tab, then closes it. That document has no change, and the titles
        // are read at once, so the tab has to go without a prompt.
        key(Qt::Key_Tab);
        key(Qt::Key_W);
        g_outcome.titlesAfterClosingSecond = titles();
        return true;
    }

    // The turn marks the document changed once the engine has done it.
    bool changeFirst() {
        // Asked for only once, as a repeat while waiting would request a further turn and the file
        // would no longer end at 90.
        if (!m_rotated) {
            QMetaObject::invokeMethod(m_registry, "rotatePages", Q_ARG(QVariantList, {0}),
                                      Q_ARG(bool, true));
            m_rotated = true;
        }
        g_outcome.changedAfterRotation = isChanged(g_first);
        return g_outcome.changedAfterRotation;
    }

    bool askToClose() {
        // Ctrl+W is sent only while no box is shown, so a retry does not press it again over an
        // open prompt.
        if (!ShownDialog()) key(Qt::Key_W);
        QQuickWindow* dialog = ShownDialog();
        if (!dialog) return false;
        g_outcome.promptText = dialog->property("errorMessage").toString();
        return true;
    }

    bool cancel() {
        // Relies on askToClose having finished, which it does only once it has seen the box.
        ClickDialogButton(ShownDialog(), "cancelButton");
        if (ShownDialog()) return false;
        g_outcome.titlesAfterCancel = titles();
        g_outcome.stillChangedAfterCancel = isChanged(g_first);
        // Read from the file, not from the program, to show that cancelling wrote nothing.
        g_outcome.rotationOnDiskAfterCancel = RotationOnDisk(g_first);
        return true;
    }

    bool answerYes() {
        // The first call presses the button and returns false; later calls find no box and wait
        // for the tab to go.
        if (QQuickWindow* dialog = ShownDialog()) {
            ClickDialogButton(dialog, "okButton");
            return false;
        }
        // The tab goes once the save has answered.
        if (titles().contains(Url(g_first))) return false;
        g_outcome.titlesAfterYes = titles();
        return true;
    }

    // Constructed before the fields below, since members are initialised in the order of
    // declaration. The lambdas capture only this and read those fields when a step runs.
    StepDriver m_driver;
    // Both pointers are set by findTabs and belong to the program, not to the driver.
    QQuickItem* m_tabs = nullptr;
    QObject* m_registry = nullptr;
    bool m_openedSecond = false;
    bool m_rotated = false;
};

TEST(TabsAndSavingEndToEnd, AnUnsavedChangePromptsOnCloseAndIsKeptOrSaved) {
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    g_first = home.filePath("first.pdf");
    g_second = home.filePath("second.pdf");
    WriteNumberedPages(g_first, 3);
    WriteNumberedPages(g_second, 2);
    const QString rotationBefore = RotationOnDisk(g_first);
    // The starting value must be 0, or the 90 expected at the end would not prove that the turn
    // was saved.
    ASSERT_EQ(rotationBefore, "0");

    EXPECT_EQ(RunProgram(home, {g_first, g_second}, StartDriverOf<Driver>), 0);

    EXPECT_FALSE(g_outcome.gaveUp);
    // Stops here if the second document did not open, because the later results depend on having
    // had two tabs.
    ASSERT_TRUE(g_outcome.twoTabs);
    EXPECT_TRUE(g_outcome.switchedToFirst);
    EXPECT_EQ(g_outcome.titlesAfterClosingSecond, QStringList{Url(g_first)});
    EXPECT_TRUE(g_outcome.changedAfterRotation);
    EXPECT_EQ(g_outcome.promptText, kClosePrompt);
    // Cancel keeps the tab and its change, and writes nothing.
    EXPECT_EQ(g_outcome.titlesAfterCancel, QStringList{Url(g_first)});
    EXPECT_TRUE(g_outcome.stillChangedAfterCancel);
    EXPECT_EQ(g_outcome.rotationOnDiskAfterCancel, rotationBefore);
    // Yes writes the change into the file, then the tab goes.
    EXPECT_EQ(g_outcome.titlesAfterYes, QStringList{"start"});
    EXPECT_EQ(RotationOnDisk(g_first), "90");
    // qpdf exits with 0 only if it finds neither errors nor warnings, so the saved file must also
    // be sound in structure.
    const Folvex::Test::ToolResult check =
        Folvex::Test::RunTool("qpdf", {"--check", g_first.toStdString()});
    EXPECT_EQ(check.exitCode, 0) << check.output;
}

}  // namespace
