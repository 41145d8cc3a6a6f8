// Switches between two documents of the real program and closes one: the hidden tab lets its
// document view go and, shown again, has it back as the user left it (page, scroll position,
// zoom and the search in the side bar), also when its search answered while it was hidden; a
// closed tab's page model goes with it.
#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QPointer>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <memory>
#include <string>

#include "ProgramUnderTest.h"
#include "UserInput.h"
#include "WindowDriving.h"

namespace {

using namespace ProgramUnderTest;
using namespace UserInput;

// What the user sees of a document view.
struct ViewShown {
    // The defaults of -1 stand for values not read.
    int page = -1;
    double contentY = -1;
    double pageWidth = -1;
    QString zoom;
    QString searchText;
    QString matches;
};

// left is taken just before the first tab is hidden with its search running, back once it is shown
// again; the test compares the two.
struct Outcome {
    ViewShown left;
    ViewShown back;
    bool hiddenViewReleased = false;
    bool hiddenModelKept = false;
    bool closedModelGone = false;
    bool closedModelUnpublished = false;
    bool gaveUp = false;
};
Outcome g_outcome;
QString g_first;
QString g_second;

// "Page 2" is on pages 2 and 20 to 29 of the first document.
const QString kSearched = "Page 2";
const QString kAllMatches = "Find: 11";

class Driver : public QObject {
public:
    // A step that returns false is polled again, so steps either wait for a state or act and
    // return true. The order matters: the first tab is left and shown once without a search, then
    // again with one under way, and only then is the second closed.
    Driver()
        : m_driver({[this] { return findTabs(); }, [this] { return zoomIn(); },
                    [this] { return scroll(); }, [this] { return openSecond(); },
                    [this] { return secondShown(); }, [this] { return returnToFirst(); },
                    [this] { return firstShown(); }, [this] { return openSearch(); },
                    [this] { return searchAndLeave(); }, [this] { return answeredWhileHidden(); },
                    [this] { return returnToFirst(); }, [this] { return firstShownAgain(); },
                    [this] { return closeSecond(); }, [this] { return secondGone(); }},
                   &g_outcome.gaveUp, 60000) {}

private:
    QQuickItem* content(int tab) const {
        return qobject_cast<QQuickItem*>(CallView(m_tabs, "contentAt", tab).value<QObject*>());
    }
    int tabCount() const { return m_tabs->property("count").toInt(); }
    int currentTab() const { return m_tabs->property("currentIndex").toInt(); }
    // The page count tells the documents apart, 30 for the first and 3 for the second, so a list
    // still showing the other document doesn't count as drawn.
    static bool drawn(int pages) {
        QQuickItem* list = FindPagesList();
        if (!list || list->property("count").toInt() != pages) return false;
        return PageSized(PageItemAt(list, list->property("currentIndex").toInt()));
    }
    // An item that isn't visible gives an empty string, so callers needn't check for null.
    static QString textOf(const char* name) {
        QQuickItem* item = Visible(name);
        return item ? item->property("text").toString() : QString();
    }
    // Needs a pages list to exist, so it is called only after a step has seen the document drawn.
    static ViewShown shown() {
        QQuickItem* list = FindPagesList();
        const int page = list->property("currentIndex").toInt();
        QQuickItem* item = PageItemAt(list, page);
        return {page,
                list->property("contentY").toDouble(),
                item ? item->width() : -1,
                textOf("zoomInput"),
                textOf("searchFieldToolbar"),
                textOf("searchMatchCount")};
    }

    bool findTabs() {
        const QList<QQuickItem*> found = ItemsNamed("mainWindow");
        if (found.isEmpty() || !drawn(30)) return false;
        m_tabs = found.first();
        m_window = m_tabs->window();
        m_zoomBefore = textOf("zoomInput");
        // Kept from the start because the search's answers are watched on this model while its
        // view is gone.
        m_firstModel = content(0)->property("thisModel").value<QObject*>();
        return true;
    }
    // May click more than once before the text changes. The amount doesn't matter, as the test
    // compares the zoom only with itself later.
    bool zoomIn() {
        Click(Visible("zoomInButton"));
        return textOf("zoomInput") != m_zoomBefore;
    }
    bool scroll() {
        Wheel(FindPagesList(), -20);
        // Indexes start at 0, so this is the fourth page or later: far enough that a view reopened
        // at the top would show up in the comparison.
        return FindPagesList()->property("currentIndex").toInt() > 2;
    }
    bool openSecond() {
        const QVariantMap opening{{"urls", QVariantList{QUrl::fromLocalFile(g_second)}},
                                  {"method", "DROP"}};
        QMetaObject::invokeMethod(RegistryOf(m_tabs), "openDocuments", Q_ARG(QVariantMap, opening));
        return true;
    }
    bool secondShown() {
        if (tabCount() != 2 || currentTab() != 1 || !drawn(3)) return false;
        m_secondModel = ModelOf(EnclosingPageView(FindPagesList()));
        // Two signs are needed: the hidden tab holds no view, and only the current document's
        // pages list is left among the items.
        g_outcome.hiddenViewReleased =
            content(0)->property("contentView").value<QObject*>() == nullptr &&
            ItemsNamed("pagesList").size() == 1;
        g_outcome.hiddenModelKept = content(0)->property("thisModel").value<QObject*>() != nullptr;
        return true;
    }
    // With two tabs, Ctrl+Tab on the second wraps round to the first. The next step waits for the
    // switch to show.
    bool returnToFirst() {
        Key(m_tabs, Qt::Key_Tab, Qt::ControlModifier);
        return true;
    }
    bool firstShown() { return currentTab() == 0 && drawn(30); }
    bool openSearch() {
        QTest::keyClick(m_window, Qt::Key_F, Qt::ControlModifier);
        return true;
    }
    // The search starts, and the tab is left before the program has taken any of its answers:
    // they come while it is hidden.
    bool searchAndLeave() {
        if (!Visible("searchFieldToolbar")) return false;
        for (const QChar key : kSearched) QTest::keyClick(m_window, key.toLatin1());
        // Taken before Return is pressed, so the match count in left is not the finished one; the
        // test compares only back.matches with the full count.
        g_outcome.left = shown();
        // Watching starts before the search does, so no count can slip by unrecorded.
        m_answers = std::make_unique<QSignalSpy>(m_firstModel, SIGNAL(setSearchResultsCount(int)));
        // Delivered at once, with no event handled in between that could bring an answer.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QCoreApplication::sendEvent(m_window, &press);
        // Called directly between press and release, so the tab is hidden before control goes back
        // to the event loop.
        Call(m_tabs, "nextTab");
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier);
        QCoreApplication::sendEvent(m_window, &release);
        return true;
    }
    // Waits for the last reported count to be 11, with the second tab still current: that proves
    // the search was answered in full while the first was hidden.
    bool answeredWhileHidden() {
        if (currentTab() != 1 || !drawn(3) || m_answers->isEmpty()) return false;
        return m_answers->constLast().value(0).toInt() == 11;
    }
    bool firstShownAgain() {
        if (!firstShown()) return false;
        g_outcome.back = shown();
        return true;
    }
    bool closeSecond() {
        // The first tab is current on arrival, so the first poll only switches tabs and returns
        // false. A later poll finds the second tab current and closes it; without this check
        // Ctrl+W would close the first document.
        if (currentTab() != 1) {
            Key(m_tabs, Qt::Key_Tab, Qt::ControlModifier);
            return false;
        }
        Key(m_tabs, Qt::Key_W, Qt::ControlModifier);
        return true;
    }
    // The model is deleted once the event loop comes back.
    bool secondGone() {
        g_outcome.closedModelGone = m_secondModel.isNull();
        QVariant published;
        // Asks for the model by the closed document's URL; an invalid variant means the registry
        // no longer hands one out.
        QMetaObject::invokeMethod(RegistryOf(m_tabs), "getModel", Q_RETURN_ARG(QVariant, published),
                                  Q_ARG(QUrl, QUrl::fromLocalFile(g_second)));
        g_outcome.closedModelUnpublished = !published.isValid();
        return tabCount() == 1 && g_outcome.closedModelGone;
    }

    StepDriver m_driver;
    QQuickItem* m_tabs = nullptr;
    QWindow* m_window = nullptr;
    QString m_zoomBefore;
    // Becomes null by itself when the model is deleted, which is how secondGone notices. A plain
    // pointer would dangle.
    QPointer<QObject> m_secondModel;
    QObject* m_firstModel = nullptr;
    // Made late, since the spy needs the model that findTabs finds.
    std::unique_ptr<QSignalSpy> m_answers;
};

TEST(HiddenTabsEndToEnd, AHiddenTabLetsItsViewGoAndGetsItBackAsLeftAClosedOneFreesItsModel) {
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    g_first = home.filePath("first.pdf");
    g_second = home.filePath("second.pdf");
    WriteNumberedPages(g_first, 30);
    WriteNumberedPages(g_second, 3);

    EXPECT_EQ(RunProgram(home, {g_first}, StartDriverOf<Driver>), 0);

    EXPECT_FALSE(g_outcome.gaveUp);
    EXPECT_TRUE(g_outcome.hiddenViewReleased);
    EXPECT_TRUE(g_outcome.hiddenModelKept);
    const ViewShown& left = g_outcome.left;
    const ViewShown& back = g_outcome.back;
    EXPECT_EQ(back.page, left.page);
    // The scroll position may differ by up to one unit, while page, page width and zoom must match
    // exactly.
    EXPECT_NEAR(back.contentY, left.contentY, 1.0);
    EXPECT_EQ(back.pageWidth, left.pageWidth);
    EXPECT_EQ(back.zoom, left.zoom);
    EXPECT_EQ(left.searchText, kSearched);
    EXPECT_EQ(back.searchText, kSearched);
    EXPECT_EQ(back.matches, kAllMatches) << "the answers that came while it was hidden";
    EXPECT_TRUE(g_outcome.closedModelGone);
    EXPECT_TRUE(g_outcome.closedModelUnpublished);
}

}  // namespace
