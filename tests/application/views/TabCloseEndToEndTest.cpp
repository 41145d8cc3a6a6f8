// Closes document tabs of the real program the way a user does, the current one and background
// ones that were paged or scrolled, by key, close button and tab menu, while another tab holds an
// unsaved change that must survive.
#include <gtest/gtest.h>

#include <QQmlContext>
#include <QQmlEngine>
#include <QTemporaryDir>
#include <QUrl>

#include "ProgramUnderTest.h"
#include "UserInput.h"

namespace {

using namespace ProgramUnderTest;
using namespace UserInput;

struct Outcome {
    bool editedThird = false;
    // Starts at -1, which is no page index, so a run that never reaches the paging step can't look
    // like one that stayed on page 0.
    int pageAfterNextButtons = -1;
    double scrolledBy = 0;
    QStringList titlesAtEnd;
    bool thirdStillChanged = false;
    int thirdPagesShown = 0;
    bool gaveUp = false;
};
Outcome g_outcome;
QString g_paged;
QString g_scrolled;
QString g_edited;
QString g_menued;

// Tab titles are compared as file URLs, so a local path has to be turned into the same form first.
QString Url(const QString& path) {
    return QUrl::fromLocalFile(path).toString();
}

// The tabs open as paged 0, scrolled 1, edited 2, menued 3. The edit goes to tab 2, then tabs 0
// and 1 are paged and scrolled. Closing tab 0 shifts the rest down, so the later showTab(1, 3)
// means the edited document again, and it stays current while its two neighbours are closed from
// the background.
class Driver : public QObject {
public:
    Driver()
        : m_driver({[this] { return findTabs(); }, [this] { return showTab(2, 3); },
                    [this] { return editThird(); }, [this] { return showTab(0, 12); },
                    [this] { return pageTwice(); }, [this] { return showTab(1, 12); },
                    [this] { return scroll(); }, [this] { return showTab(0, 12); },
                    [this] { return closeCurrent(); }, [this] { return showTab(1, 3); },
                    [this] { return closeBackground(); }, [this] { return closeThroughTabMenu(); },
                    [this] { return settle(); }},
                   &g_outcome.gaveUp, 30000) {}

private:
    QStringList titles() const {
        QStringList titles;
        for (int i = 0; i < m_tabs->property("count").toInt(); ++i)
            titles << CallView(m_tabs, "titleAt", i).toString();
        return titles;
    }
    bool isChanged(const QString& path) const { return IsFileChanged(m_registry, path); }
    int currentTab() const { return m_tabs->property("currentIndex").toInt(); }
    // A matching page count is not enough: the list's current page must also report an image width
    // above 0, so a step does not act on a tab whose page has no image yet.
    static bool listShows(int pages) {
        QQuickItem* list = FindPagesList();
        if (!list || list->property("count").toInt() != pages) return false;
        QQuickItem* page = PageItemAt(list, list->property("currentIndex").toInt());
        return page && page->property("imageOriginalWidth").toInt() > 0;
    }

    bool findTabs() {
        const QList<QQuickItem*> found = ItemsNamed("mainWindow");
        if (found.isEmpty()) return false;
        m_tabs = found.first();
        m_registry = qmlContext(m_tabs)->contextProperty("modelController").value<QObject*>();
        // The command line opens one document; the others come as a drop brings them.
        if (titles() == QStringList{Url(g_paged)}) {
            // Sent only while the first document is the sole tab, so polls made after the others
            // have appeared do not open them again.
            const QVariantMap opening{{"urls", QVariantList{QUrl::fromLocalFile(g_scrolled),
                                                            QUrl::fromLocalFile(g_edited),
                                                            QUrl::fromLocalFile(g_menued)}},
                                      {"method", "DROP"}};
            QMetaObject::invokeMethod(m_registry, "openDocuments", Q_ARG(QVariantMap, opening));
        }
        // Waits for the exact tab order, since later steps address tabs by position, and for the
        // last opened document, with its 2 pages, to be the current one.
        return titles() ==
                   QStringList{Url(g_paged), Url(g_scrolled), Url(g_edited), Url(g_menued)} &&
               currentTab() == 3 && listShows(2) && Visible("turnRightButtonToolbar");
    }
    bool editThird() {
        // The change may show only some polls later. The flag keeps the click to a single one, as
        // each further poll would otherwise turn the page again.
        if (!m_clicked) Click(Visible("turnRightButtonToolbar"));
        m_clicked = true;
        g_outcome.editedThird = isChanged(g_edited);
        return g_outcome.editedThird;
    }
    // Ctrl+Tab until the tab at index is current and shows its pages.
    bool showTab(int index, int pages) {
        // Presses the key at most once per poll, then checks whether the wanted tab has been
        // reached; if not, the next poll presses again.
        if (currentTab() != index) Key(m_tabs, Qt::Key_Tab, Qt::ControlModifier);
        return currentTab() == index && listShows(pages);
    }
    // Two clicks from page index 0 should give index 2. The step finishes whatever the index is
    // and leaves the verdict to the test.
    bool pageTwice() {
        for (int i = 0; i < 2; ++i) Click(Visible("nextPageButtonToolbar"));
        g_outcome.pageAfterNextButtons = FindPagesList()->property("currentIndex").toInt();
        return true;
    }
    bool scroll() {
        QQuickItem* list = FindPagesList();
        Wheel(list, -8);
        // A list view's originY can move away from 0 as items are laid out, so the distance from
        // the top is contentY less originY. If nothing has moved yet, the step is repeated with
        // another turn of the wheel.
        g_outcome.scrolledBy =
            list->property("contentY").toDouble() - list->property("originY").toDouble();
        return g_outcome.scrolledBy > 0;
    }
    bool closeCurrent() {
        Key(m_tabs, Qt::Key_W, Qt::ControlModifier);
        return true;
    }
    // Finds a tab by its title through its close button, whose parent item carries the title.
    // Gives null when no open tab has that path.
    static QQuickItem* TabOf(const QString& path) {
        for (QQuickItem* button : ItemsNamed("closeTabButton"))
            if (button->parentItem()->property("title") == Url(path)) return button->parentItem();
        return nullptr;
    }
    bool closeBackground() {
        QList<QQuickItem*> button;
        // Searches only inside the scrolled document's tab, because every tab's close button has
        // the same name. That tab is still open here: only the paged one has been closed.
        CollectNamed(TabOf(g_scrolled), "closeTabButton", button);
        Click(button.first());
        return true;
    }
    bool closeThroughTabMenu() {
        Click(TabOf(g_menued), Qt::RightButton);
        // While the menu entry has not been chosen the step is repeated, starting with a new right
        // click.
        return ChooseFromMenu("Close tab");
    }
    // A few rounds of the event loop, so deferred deletions and repaints run.
    bool settle() {
        // The first nine calls only wait; the tenth reads the final state.
        if (++m_settleRounds < 10) return false;
        g_outcome.titlesAtEnd = titles();
        g_outcome.thirdStillChanged = isChanged(g_edited);
        QQuickItem* list = FindPagesList();
        g_outcome.thirdPagesShown = list ? list->property("count").toInt() : 0;
        return true;
    }

    StepDriver m_driver;
    QQuickItem* m_tabs = nullptr;
    QObject* m_registry = nullptr;
    bool m_clicked = false;
    int m_settleRounds = 0;
};

TEST(TabCloseEndToEnd, ClosingPagedAndScrolledTabsKeepsTheOtherTabsEdit) {
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    // The paths must be set before RunProgram, as the driver looks its tabs up by them.
    g_paged = home.filePath("paged.pdf");
    g_scrolled = home.filePath("scrolled.pdf");
    g_edited = home.filePath("edited.pdf");
    g_menued = home.filePath("menued.pdf");
    WriteNumberedPages(g_paged, 12);
    WriteNumberedPages(g_scrolled, 12);
    WriteNumberedPages(g_edited, 3);
    WriteNumberedPages(g_menued, 2);

    EXPECT_EQ(RunProgram(home, {g_paged}, StartDriverOf<Driver>), 0);

    EXPECT_FALSE(g_outcome.gaveUp);
    EXPECT_TRUE(g_outcome.editedThird);
    EXPECT_EQ(g_outcome.pageAfterNextButtons, 2);
    EXPECT_GT(g_outcome.scrolledBy, 0);
    EXPECT_EQ(g_outcome.titlesAtEnd, QStringList{Url(g_edited)});
    EXPECT_TRUE(g_outcome.thirdStillChanged);
    // Of the four documents only the edited one has 3 pages, so this count shows that its own list
    // is on screen after the closes.
    EXPECT_EQ(g_outcome.thirdPagesShown, 3);
}

}  // namespace
