// Opens a document in the real program, leaves it at a page deep inside and closes its tab, then
// opens it again: it comes back at that page. The page may be known before the new tab's view is
// made, which the view must not miss.
#include <gtest/gtest.h>

#include <QPointer>
#include <QTemporaryDir>
#include <QUrl>

#include "ProgramUnderTest.h"
#include "UserInput.h"

namespace {

using namespace ProgramUnderTest;

constexpr int kPages = 30;
constexpr int kLeftAt = 17;

struct Outcome {
    int pageShownAgain = -1;
    bool gaveUp = false;
};
Outcome g_outcome;
QString g_document;

class Driver : public QObject {
public:
    Driver()
        : m_driver({[this] { return shown(); }, [this] { return goDeep(); },
                    [this] { return wentDeep(); }, [this] { return close(); },
                    [this] { return closed(); }, [this] { return openAgain(); },
                    [this] { return shownAtLeftPage(); }},
                   &g_outcome.gaveUp, 30000) {}

private:
    static int currentPage(QQuickItem* list) { return list->property("currentIndex").toInt(); }
    static QQuickItem* drawnList() {
        QQuickItem* list = FindPagesList();
        if (!list || list->property("count").toInt() != kPages) return nullptr;
        return PageSized(PageItemAt(list, currentPage(list))) ? list : nullptr;
    }

    bool shown() {
        QQuickItem* list = drawnList();
        if (!list) return false;
        m_tabs = ItemsNamed("mainWindow").value(0);
        m_model = ModelOf(EnclosingPageView(list));
        return m_tabs && m_model;
    }
    bool goDeep() {
        CallView(EnclosingPageView(FindPagesList()), "gotoPage", kLeftAt);
        return true;
    }
    bool wentDeep() {
        QQuickItem* list = drawnList();
        return list && currentPage(list) == kLeftAt;
    }
    bool close() {
        UserInput::Key(m_tabs, Qt::Key_W, Qt::ControlModifier);
        return true;
    }
    // The model records the page it was left at as it goes.
    bool closed() const { return m_model.isNull(); }
    bool openAgain() {
        const QVariantMap opening{{"urls", QVariantList{QUrl::fromLocalFile(g_document)}},
                                  {"method", "MENU"}};
        QMetaObject::invokeMethod(RegistryOf(m_tabs), "openDocuments", Q_ARG(QVariantMap, opening));
        return true;
    }
    bool shownAtLeftPage() {
        QQuickItem* list = drawnList();
        if (list) g_outcome.pageShownAgain = currentPage(list);
        return g_outcome.pageShownAgain == kLeftAt;
    }

    StepDriver m_driver;
    QQuickItem* m_tabs = nullptr;
    QPointer<QObject> m_model;
};

TEST(ReopeningEndToEnd, ADocumentOpenedAgainComesBackAtThePageItWasLeftAt) {
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    g_document = home.filePath("manual.pdf");
    WriteNumberedPages(g_document, kPages);

    EXPECT_EQ(RunProgram(home, {g_document}, StartDriverOf<Driver>), 0);

    EXPECT_FALSE(g_outcome.gaveUp);
    EXPECT_EQ(g_outcome.pageShownAgain, kLeftAt);
}

}  // namespace
