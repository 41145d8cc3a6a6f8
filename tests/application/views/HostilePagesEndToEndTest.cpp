// Pages MuPDF would work on for hours, shown by the real program: another document still opens
// and shows, closing their tabs frees the worker for the next document, and the program ends on
// Ctrl+Q (or, built with QUIT_BY_SIGNAL, on SIGTERM) as it does without them.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QQmlContext>
#include <QTemporaryDir>
#include <QUrl>
#include <csignal>

#include "HostilePdf.h"
#include "PdfFixture.h"
#include "ProgramUnderTest.h"
#include "UserInput.h"
#include "documenthub/DocumentHub.h"

namespace {

using namespace ProgramUnderTest;
using namespace UserInput;

// A time of -1 means the document was never shown; the two flags are derived from that.
struct Outcome {
    bool otherShown = false;
    bool nextShownAfterClosing = false;
    qint64 otherShownAfterMs = -1;
    qint64 nextShownAfterMs = -1;
    bool gaveUp = false;
};
Outcome g_outcome;
QStringList g_hostile;
QString g_other;
QString g_next;

QString Url(const QString& path) {
    return QUrl::fromLocalFile(path).toString();  // a tab's title
}

class Driver : public QObject {
public:
    // The other document is opened while the hostile tabs are still there, the next one only after
    // they are closed, so each claim of the test is checked on its own.
    Driver()
        : m_driver({[this] { return findTabs(); }, [this] { return open(g_other); },
                    [this] { return shown(g_other, g_outcome.otherShownAfterMs); },
                    [this] { return closeHostileTabs(); }, [this] { return open(g_next); },
                    [this] { return shown(g_next, g_outcome.nextShownAfterMs); },
                    [this] { return quit(); }},
                   &g_outcome.gaveUp, 60000) {}

private:
    QStringList titles() const { return TabTitles(m_tabs); }

    bool findTabs() {
        const QList<QQuickItem*> found = ItemsNamed("mainWindow");
        if (found.isEmpty()) return false;
        m_tabs = found.first();
        m_registry = qmlContext(m_tabs)->contextProperty("modelController").value<QObject*>();
        // The command line opens one document; the others come as a drop brings them.
        if (titles().size() == 1 && !m_droppedHostile) {
            m_droppedHostile = true;
            Drop(g_hostile.mid(1));
        }
        return titles().size() == g_hostile.size() && FindPagesList();
    }
    // Hands over all paths in a single call, as one drop of several files would.
    void Drop(const QStringList& paths) {
        QVariantList urls;
        for (const QString& path : paths) urls << QUrl::fromLocalFile(path);
        const QVariantMap opening{{"urls", urls}, {"method", "DROP"}};
        QMetaObject::invokeMethod(m_registry, "openDocuments", Q_ARG(QVariantMap, opening));
    }
    bool open(const QString& path) {
        Drop({path});
        // Restarted for each document, so the two times are independent of each other.
        m_clock.start();
        return true;
    }
    // The document's tab is current and its first page drawn.
    bool shown(const QString& path, qint64& afterMs) {
        const int current = m_tabs->property("currentIndex").toInt();
        if (current < 0 || CallView(m_tabs, "titleAt", current).toString() != Url(path))
            return false;
        QQuickItem* list = FindPagesList();
        QQuickItem* page = list ? PageItemAt(list, 0) : nullptr;
        if (!page || page->property("imageOriginalWidth").toInt() <= 0) return false;
        afterMs = m_clock.elapsed();
        return true;
    }
    bool closeHostileTabs() {
        // The title is read from the button's parent, which tells whose tab it closes. Tabs still
        // there at the next poll are clicked again, until only the other document is left.
        for (QQuickItem* button : ItemsNamed("closeTabButton"))
            if (button->parentItem()->property("title").toString() != Url(g_other)) Click(button);
        if (titles() != QStringList{Url(g_other)}) return false;
        g_outcome.otherShown = g_outcome.otherShownAfterMs >= 0;
        return true;
    }
    // Never done: the program must end by itself.
    bool quit() {
        if (m_quitAsked) return false;
        m_quitAsked = true;
        // Recorded before the request to quit, as no step is sure to run after it.
        g_outcome.nextShownAfterClosing = g_outcome.nextShownAfterMs >= 0;
#ifdef QUIT_BY_SIGNAL
        // Sent to this very process, since the program runs inside the test.
        std::raise(SIGTERM);
#else
        Key(m_tabs, Qt::Key_Q, Qt::ControlModifier);
#endif
        return false;
    }

    StepDriver m_driver;
    QQuickItem* m_tabs = nullptr;
    QObject* m_registry = nullptr;
    QElapsedTimer m_clock;
    bool m_quitAsked = false;
    bool m_droppedHostile = false;
};

TEST(HostilePagesEndToEnd, OtherDocumentsOpenClosingFreesTheWorkerAndTheProgramEnds) {
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    // The order is kept: the first file goes on the command line and findTabs drops the rest.
    for (const Folvex::Test::HostilePdf& hostile : Folvex::Test::HostilePdfs()) {
        g_hostile << home.filePath(QString::fromUtf8(hostile.name) + ".pdf");
        ASSERT_TRUE(Folvex::Test::WriteFile(g_hostile.last().toStdString(), hostile.bytes));
    }
    g_other = home.filePath("other.pdf");
    g_next = home.filePath("next.pdf");
    WriteNumberedPages(g_other, 2);
    WriteNumberedPages(g_next, 2);

    EXPECT_EQ(RunProgram(home, {g_hostile.first()}, StartDriverOf<Driver>), 0);

    EXPECT_FALSE(g_outcome.gaveUp) << "the program did not end";
    EXPECT_TRUE(g_outcome.otherShown);
    EXPECT_TRUE(g_outcome.nextShownAfterClosing);
    // Checked after the run has returned, so it covers the shutdown too: a clean exit code alone
    // wouldn't show a worker still busy with a page.
    EXPECT_FALSE(Kestrix::PDF::DocumentHub::WorkerLeftRunning());
    // The times are only reported, not held to a limit.
    RecordProperty("otherShownAfterMs", int(g_outcome.otherShownAfterMs));
    RecordProperty("nextShownAfterMs", int(g_outcome.nextShownAfterMs));
}

}  // namespace
