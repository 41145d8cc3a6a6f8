// A document whose pages each take the engine seconds to draw, used as a user would while pages
// draw: a link followed, a form field typed into, the document saved and another one opened.
#include <QElapsedTimer>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>
#include <optional>

#include "HeavyPdf.h"
#include "PdfFixture.h"
#include "ProgramUnderTest.h"
#include "ScenarioRun.h"
#include "ScenarioSteps.h"
#include "Scenarios.h"
#include "StallMeter.h"
#include "UserInput.h"

namespace Folvex::Bench {

namespace {

using namespace ProgramUnderTest;

constexpr int kHeavyPages = 6;
constexpr double kPageHeightPoints = 792;
constexpr double kLinkAnswerTargetMs = 200;
constexpr double kStallTargetMs = 50;
// After the last key or the save, time for late work to show up as a stall.
constexpr int kAfterActionMs = 1500;
// For the view to take the page's size and the zoom that fits its width, as a user sees it
// before clicking; the pages take seconds more to draw.
constexpr int kLayoutMs = 500;

struct Measures {
    double linkAnswerMs = -1;
    double typingStallMs = -1;
    double savingStallMs = -1;
    double openingStallMs = -1;
    bool saved = false;
    bool gaveUp = false;
};
Measures g_measures;
QString g_heavy;
QString g_other;

class Driver : public QObject {
public:
    Driver()
        : m_driver(
              {[] { return Tabs() != nullptr; },
               [] { return OpenAsTheDialogDoes({g_heavy}), true; }, [this] { return pageShown(0); },
               Pause(kLayoutMs), [this] { return scrollLinkIntoView(); }, Pause(kLayoutMs),
               [this] { return pointAtLink(); }, Pause(kLayoutMs), [this] { return followLink(); },
               [this] { return landedOnLastPage(); }, [this] { return backToFirstPage(); },
               [this] { return pageShown(0); }, [this] { return focusField(); },
               [this] { return fieldFocused(); }, [this] { return type('a'); },
               [this] { return type('b'); }, [this] { return type('c'); }, Pause(kAfterActionMs),
               [this] { return record(g_measures.typingStallMs); }, [this] { return save(); },
               // Saving over the file asks first, as it does the user.
               AcceptShownMessageBox, [this] { return savedDocument(); }, Pause(kAfterActionMs),
               [this] { return record(g_measures.savingStallMs); },
               [this] { return openAnother(); },
               [] { return TabCount() == 2 && CurrentPageDrawn(); },
               [this] { return record(g_measures.openingStallMs); }},
              &g_measures.gaveUp, 300000) {}

private:
    // Laid out at its size: a click lands where the user sees the page.
    bool pageShown(int index) {
        m_list = FindPagesList();
        m_page = m_list ? PageItemAt(m_list, index) : nullptr;
        return m_page && m_page->property("imageOriginalWidth").toInt() > 0 &&
               m_page->window()->isExposed();
    }

    QPoint at(double x, double y) const {
        const double perPoint = m_page->width() / 612.0;
        return m_page->mapToScene(QPointF(x * perPoint, (kPageHeightPoints - y) * perPoint))
            .toPoint();
    }
    void click(double x, double y) {
        QTest::mouseMove(m_page->window(), at(x, y));
        QTest::mouseClick(m_page->window(), Qt::LeftButton, {}, at(x, y));
    }

    // The link lies below the window's edge at the zoom that fits the page's width.
    bool scrollLinkIntoView() {
        UserInput::Wheel(m_list, -12);
        return true;
    }

    // As a user does, the pointer rests on the link (its cursor shows it) before the click.
    bool pointAtLink() {
        QTest::mouseMove(m_page->window(), at(186, 415));
        return true;
    }
    // Pages and thumbnails are all still to be drawn when the link is clicked.
    bool followLink() {
        m_clock.start();
        click(186, 415);
        return true;
    }
    bool landedOnLastPage() {
        if (m_list->property("currentIndex").toInt() != kHeavyPages - 1) return false;
        g_measures.linkAnswerMs = m_clock.elapsed();
        return true;
    }
    bool backToFirstPage() {
        CallView(EnclosingPageView(m_list), "gotoPage", 0);
        return true;
    }

    // The first page draws anew from here on: each key changes it.
    bool focusField() {
        m_stall.emplace();
        click(186, 515);
        return true;
    }
    bool fieldFocused() {
        auto* window = qobject_cast<QQuickWindow*>(m_page->window());
        QQuickItem* focused = window ? window->activeFocusItem() : nullptr;
        return focused && focused->property("formPageIndex").isValid();
    }
    bool type(char key) {
        QTest::keyClick(m_page->window(), key);
        return true;
    }
    bool record(double& stall) {
        stall = static_cast<double>(m_stall->longest);
        return true;
    }

    bool save() {
        m_stall.emplace();
        QTest::keyClick(m_page->window(), Qt::Key_S, Qt::ControlModifier);
        m_clock.start();
        return true;
    }
    bool savedDocument() {
        g_measures.saved = !IsFileChanged(Registry(), g_heavy);
        return g_measures.saved || m_clock.elapsed() > 60000;
    }

    // A zoom step makes the shown page draw anew, and the other document comes meanwhile.
    bool openAnother() {
        QTest::keyClick(m_page->window(), Qt::Key_Equal, Qt::ControlModifier);
        m_stall.emplace();
        OpenAsTheDialogDoes({g_other});
        return true;
    }

    StepDriver m_driver;
    QElapsedTimer m_clock;
    std::optional<StallMeter> m_stall;
    QQuickItem* m_list = nullptr;
    QQuickItem* m_page = nullptr;
};

}  // namespace

int RunHeavyPageScenario() {
    QTemporaryDir home;
    g_heavy = home.filePath("heavy.pdf");
    g_other = home.filePath("other.pdf");
    if (!Folvex::Test::WriteFile(g_heavy.toStdString(),
                                 Folvex::Test::BuildHeavyPdf(kHeavyPages, 36, 4, true))) {
        ReportFailure("cannot write the heavy document");
        return 0;
    }
    WriteNumberedPages(g_other, 3);
    if (!DriveProgram(home, {}, StartDriverOf<Driver>, g_measures.gaveUp,
                      "the window did not get through the steps"))
        return 0;
    if (!g_measures.saved) ReportFailure("the document was not saved");
    ReportFigure("link_answer_with_renders_queued_ms", g_measures.linkAnswerMs,
                 kLinkAnswerTargetMs);
    ReportFigure("gui_stall_typing_into_a_field_ms", g_measures.typingStallMs, kStallTargetMs);
    ReportFigure("gui_stall_saving_ms", g_measures.savingStallMs, kStallTargetMs);
    ReportFigure("gui_stall_opening_another_document_ms", g_measures.openingStallMs,
                 kStallTargetMs);
    return 0;
}

}  // namespace Folvex::Bench
