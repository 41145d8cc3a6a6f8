// Clicks a link of a scheme that may start another program in the real window: the program asks
// first and hands the link on only when the user answers yes. A relative link is never opened:
// the user is told so, and Return puts the message away.
#include <gtest/gtest.h>

#include <QDesktopServices>
#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include "PdfFixture.h"
#include "ProgramUnderTest.h"

namespace {

using namespace ProgramUnderTest;

const char* const kLink = "ftp://example.org/pub/notes.txt";
const char* const kRelativeLink = "../manual.pdf";
// The links' areas in page space (points, y up) on a Letter page.
struct Area {
    double left, bottom, right, top;
};
constexpr Area kLinkArea{100, 600, 300, 700};
constexpr Area kRelativeArea{350, 600, 550, 700};

// Stands in for the desktop's handler of ftp links.
class UrlRecorder : public QObject {
    Q_OBJECT
public slots:
    void open(const QUrl& url) { opened.append(url.toString()); }

public:
    QStringList opened;
};

struct Outcome {
    QStringList questions;  // the dialog texts, once per dialog shown
    QStringList openedAfterNo;
    QStringList openedAfterYes;
    QString refusal;  // the message a relative link brings up, and its reason
    bool refusalGoneOnReturn = false;
    bool gaveUp = false;
};
Outcome g_outcome;

QQuickWindow* LinkDialog() {
    for (QWindow* window : QGuiApplication::topLevelWindows())
        if (window->objectName() == "externalLinkDialog" && window->isVisible())
            return qobject_cast<QQuickWindow*>(window);
    return nullptr;
}

// Clicks the dialog's button the way a user does.
bool ClickDialogButton(const char* name) {
    QQuickWindow* dialog = LinkDialog();
    if (!dialog) return false;
    QList<QQuickItem*> buttons;
    CollectNamed(dialog->contentItem(), name, buttons);
    if (buttons.isEmpty() || buttons.first()->width() <= 0) return false;
    QQuickItem* button = buttons.first();
    const QPoint centre =
        button->mapToScene(QPointF(button->width() / 2, button->height() / 2)).toPoint();
    QTest::mouseClick(dialog, Qt::LeftButton, Qt::NoModifier, centre);
    return true;
}

class Driver : public QObject {
public:
    Driver()
        : m_driver({[this] { return findPage(); }, [this] { return clickLink(); },
                    [this] { return answer("noButton"); },
                    [this] { return dialogGone(g_outcome.openedAfterNo); },
                    [this] { return clickLink(); }, [this] { return answer("okButton"); },
                    [this] { return dialogGone(g_outcome.openedAfterYes); },
                    [this] { return clickLink(kRelativeArea); }, [this] { return readRefusal(); },
                    [this] { return refusalGone(); }},
                   &g_outcome.gaveUp) {
        QDesktopServices::setUrlHandler("ftp", &m_recorder, "open");
    }
    ~Driver() override { QDesktopServices::unsetUrlHandler("ftp"); }

private:
    bool findPage() {
        QQuickItem* list = FindPagesList();
        m_page = list ? PageItemAt(list, 0) : nullptr;
        return m_page && m_page->window() && m_page->window()->isExposed();
    }

    // Rests the pointer on the link until the view shows it as one, then clicks.
    bool clickLink(const Area& area = kLinkArea) {
        const QPointF centre((area.left + area.right) / 2 * m_page->width() / 612,
                             (792 - (area.bottom + area.top) / 2) * m_page->height() / 792);
        const QPoint onWindow = m_page->mapToScene(centre).toPoint();
        QTest::mouseMove(m_page->window(), onWindow - QPoint(1, 1));  // a move, not a repeat
        QTest::mouseMove(m_page->window(), onWindow);
        QQuickItem* view = EnclosingPageView(m_page);
        if (view->property("cursor").toInt() != Qt::PointingHandCursor) return false;
        QTest::mouseClick(m_page->window(), Qt::LeftButton, Qt::NoModifier, onWindow);
        return true;
    }

    bool answer(const char* button) {
        QQuickWindow* dialog = LinkDialog();
        if (!dialog || !dialog->isExposed()) return false;
        QStringList texts;
        for (QQuickItem* item : dialog->contentItem()->childItems())
            if (item->property("text").isValid()) texts << item->property("text").toString();
        g_outcome.questions << texts.join(" | ");
        return ClickDialogButton(button);
    }

    bool dialogGone(QStringList& opened) {
        if (LinkDialog()) return false;
        QTest::qWait(100);  // an opener would be called at once, not later
        opened = m_recorder.opened;
        return true;
    }

    bool readRefusal() {
        QQuickWindow* box = ShownMessageBox();
        if (!box || !box->isExposed() || LinkDialog()) return false;
        g_outcome.refusal = box->property("errorMessage").toString() + " | " +
                            box->property("errorDescription").toString();
        QTest::keyPress(box, Qt::Key_Return);  // the box is gone before a release
        return true;
    }
    bool refusalGone() {
        g_outcome.refusalGoneOnReturn = !ShownMessageBox();
        return g_outcome.refusalGoneOnReturn;
    }

    UrlRecorder m_recorder;
    StepDriver m_driver;
    QQuickItem* m_page = nullptr;
};

TEST(LinkConsentEndToEnd, AnFtpLinkOpensOnlyAfterYesAndARelativeLinkIsRefused) {
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    Folvex::Test::FixturePage page;
    page.links.push_back({kLinkArea.left, kLinkArea.bottom, kLinkArea.right, kLinkArea.top, kLink});
    page.links.push_back({kRelativeArea.left, kRelativeArea.bottom, kRelativeArea.right,
                          kRelativeArea.top, kRelativeLink});
    const QString pdf = home.filePath("link.pdf");
    ASSERT_TRUE(Folvex::Test::WriteFile(pdf.toStdString(), Folvex::Test::BuildPdf({page})));
    EXPECT_EQ(RunProgram(home, {pdf}, StartDriverOf<Driver>), 0);

    EXPECT_FALSE(g_outcome.gaveUp);
    ASSERT_EQ(g_outcome.questions.size(), 2);
    EXPECT_TRUE(g_outcome.questions[0].contains(kLink)) << g_outcome.questions[0].toStdString();
    EXPECT_TRUE(g_outcome.questions[0].contains("Open this link with another program?"));
    EXPECT_TRUE(g_outcome.openedAfterNo.isEmpty());
    EXPECT_EQ(g_outcome.openedAfterYes, QStringList{kLink});
    EXPECT_EQ(g_outcome.refusal, "The link was not opened. | The link gives no complete address.");
    EXPECT_TRUE(g_outcome.refusalGoneOnReturn);
}

}  // namespace

#include "LinkConsentEndToEndTest.moc"
