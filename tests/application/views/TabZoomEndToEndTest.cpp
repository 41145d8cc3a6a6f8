// Closes tabs of the real program in several orders while each tab has its own zoom (fitted to
// its width or height, or a typed zoom) over pages of its own size: every remaining tab keeps
// its zoom, and its pages are drawn at that zoom.
#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <cmath>
#include <map>

#include "ProgramUnderTest.h"
#include "UserInput.h"

namespace {

using namespace ProgramUnderTest;
using namespace UserInput;

constexpr int kPatience = 20000;

// A tab's zoom: a fit button, or a zoom typed into the zoom field.
struct Zoom {
    const char* button;  // "fitWidthButton", "fitHeightButton" or null
    int typed;
};
const Zoom kFitWidth{"fitWidthButton", 0};
const Zoom kFitHeight{"fitHeightButton", 0};
Zoom Typed(int percent) {
    return {nullptr, percent};
}

// Which tab a close takes: the current one (Ctrl+W) or the one at a position (its close button).
constexpr int kCurrent = -1;

struct Case {
    std::string name;
    std::vector<Zoom> zooms;  // one per document, in tab order
    std::vector<int> closes;
};

// What a remaining tab showed after a close, against what it showed before any.
struct Mismatch {
    std::string tab;
    std::string seen;
};
struct CaseOutcome {
    bool done = false;
    std::vector<Mismatch> mismatches;
};

std::vector<QString> g_documents;
std::vector<Case> g_cases;
std::vector<CaseOutcome> g_outcomes;

QQuickItem* Tabs() {
    const QList<QQuickItem*> found = ItemsNamed("mainWindow");
    return found.isEmpty() ? nullptr : found.first();
}
QStringList Titles() {
    QStringList titles;
    for (int i = 0; i < Tabs()->property("count").toInt(); ++i)
        titles << CallView(Tabs(), "titleAt", i).toString();
    return titles;
}
int CurrentTab() {
    return Tabs()->property("currentIndex").toInt();
}
int ZoomShown() {
    QQuickItem* field = Visible("zoomInput");
    return field ? field->property("text").toString().remove('%').toInt() : 0;
}
QQuickItem* CurrentPage() {
    QQuickItem* list = FindPagesList();
    return list ? PageItemAt(list, list->property("currentIndex").toInt()) : nullptr;
}

// The drawn width of the first page as the document's page model holds it.
int ModelPageWidth(const QString& title) {
    QVariant published;
    QMetaObject::invokeMethod(RegistryOf(Tabs()), "getModel", Q_RETURN_ARG(QVariant, published),
                              Q_ARG(QUrl, QUrl(title)));
    auto* model = qobject_cast<QAbstractItemModel*>(published.value<QObject*>());
    if (!model) return -1;
    const int role = model->roleNames().key("pageCurrentWidth", -1);
    return model->data(model->index(0, 0), role).toInt();
}

// What the current tab shows once its zoom and page have stopped changing.
struct Shown {
    int zoom = 0;
    int pageWidth = 0;
    int modelPageWidth = 0;
    bool operator==(const Shown& other) const {
        return zoom == other.zoom && pageWidth == other.pageWidth &&
               modelPageWidth == other.modelPageWidth;
    }
};
std::string Describe(const Shown& shown) {
    return "zoom " + std::to_string(shown.zoom) + "%, page " + std::to_string(shown.pageWidth) +
           " wide, model " + std::to_string(shown.modelPageWidth);
}
Shown Settled() {
    Shown last;
    int stableRounds = 0;
    QTest::qWaitFor(
        [&] {
            QQuickItem* page = CurrentPage();
            const Shown now{ZoomShown(), page ? static_cast<int>(page->width()) : 0,
                            ModelPageWidth(Titles().value(CurrentTab()))};
            stableRounds = now == last && now.zoom > 0 ? stableRounds + 1 : 0;
            last = now;
            return stableRounds == 3;
        },
        kPatience);
    return last;
}

void ShowTab(int index) {
    for (int presses = 0; CurrentTab() != index && presses < Titles().size(); ++presses)
        Key(Tabs(), Qt::Key_Tab, Qt::ControlModifier);
}

void SetZoom(const Zoom& zoom) {
    if (zoom.button) {
        Click(Visible(zoom.button));
        return;
    }
    Click(Visible("zoomInput"));
    for (const QChar digit : QString::number(zoom.typed))
        QTest::keyClick(Tabs()->window(), digit.toLatin1());
    Key(Tabs(), Qt::Key_Return);
    QTest::qWaitFor([&] { return ZoomShown() == zoom.typed; }, kPatience);
}

void Close(int which) {
    if (which == kCurrent) {
        Key(Tabs(), Qt::Key_W, Qt::ControlModifier);
        return;
    }
    const QString title = Titles().at(which);
    for (QQuickItem* button : ItemsNamed("closeTabButton"))
        if (button->parentItem()->property("title") == title) return Click(button);
}

void RunCase(const Case& c, CaseOutcome& outcome) {
    QVariantList urls;
    for (const QString& document : g_documents) urls << QUrl::fromLocalFile(document);
    QMetaObject::invokeMethod(
        RegistryOf(Tabs()), "openDocuments",
        Q_ARG(QVariantMap, QVariantMap({{"urls", urls}, {"method", "DROP"}})));
    if (!QTest::qWaitFor([] { return Titles().size() == int(g_documents.size()); }, kPatience))
        return;
    std::map<QString, Shown> before;
    for (std::size_t i = 0; i < c.zooms.size(); ++i) {
        ShowTab(int(i));
        Settled();
        SetZoom(c.zooms[i]);
        before[Titles().at(int(i))] = Settled();
    }
    for (int which : c.closes) {
        const int count = Titles().size();
        Close(which);
        QTest::qWaitFor([&] { return Titles().size() == count - 1; }, kPatience);
        // The tab that became current, as the close left it, and every tab still open.
        const QString current = Titles().value(CurrentTab());
        const Shown shown = Settled();
        if (!(shown == before[current]))
            outcome.mismatches.push_back(
                {QUrl(current).fileName().toStdString(),
                 Describe(shown) + " instead of " + Describe(before[current])});
        for (const QString& title : Titles())
            if (ModelPageWidth(title) != before[title].modelPageWidth)
                outcome.mismatches.push_back({QUrl(title).fileName().toStdString(),
                                              "drawn " + std::to_string(ModelPageWidth(title)) +
                                                  " wide, not " +
                                                  std::to_string(before[title].modelPageWidth)});
    }
    outcome.done = true;
}

// Down to the start page the last close leaves.
void CloseAll() {
    for (QString current = Titles().value(CurrentTab()); QUrl(current).isLocalFile();
         current = Titles().value(CurrentTab())) {
        Close(kCurrent);
        QTest::qWaitFor([&] { return !Titles().contains(current); }, kPatience);
    }
}

void CloseTabs() {
    const auto quit = qScopeGuard([] { QCoreApplication::quit(); });
    if (!QTest::qWaitFor([] { return Tabs() && Visible("startPageCentralArea"); }, kPatience))
        return;
    g_outcomes.resize(g_cases.size());
    for (std::size_t i = 0; i < g_cases.size(); ++i) {
        RunCase(g_cases[i], g_outcomes[i]);
        CloseAll();
    }
}

TEST(TabZoomEndToEnd, EveryRemainingTabKeepsItsZoomAndPicture) {
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    // Pages of four sizes, so every tab fits at zooms of its own.
    g_documents = {home.filePath("tall.pdf"), home.filePath("wide.pdf"), home.filePath("small.pdf"),
                   home.filePath("long.pdf")};
    WriteNumberedPages(g_documents[0], 3);
    ASSERT_TRUE(WriteStripedPage(g_documents[1], 842, 595));
    ASSERT_TRUE(WriteStripedPage(g_documents[2], 300, 420));
    WriteNumberedPages(g_documents[3], 12);
    g_cases = {
        {"background tabs, all fitted to their width",
         {kFitWidth, kFitWidth, kFitWidth, kFitWidth},
         {1, 0}},
        {"the current tab twice, typed zooms",
         {Typed(75), Typed(150), Typed(120), Typed(60)},
         {kCurrent, kCurrent}},
        {"current, background, current, mixed",
         {kFitWidth, kFitHeight, Typed(150), kFitWidth},
         {kCurrent, 0, kCurrent}},
        {"background tabs fitted to their height",
         {kFitHeight, kFitHeight, kFitWidth, Typed(90)},
         {2, 0, kCurrent}},
    };

    EXPECT_EQ(RunProgram(home, {}, StartUserOf<CloseTabs>), 0);

    ASSERT_EQ(g_outcomes.size(), g_cases.size());
    for (std::size_t i = 0; i < g_cases.size(); ++i) {
        EXPECT_TRUE(g_outcomes[i].done) << g_cases[i].name;
        for (const Mismatch& mismatch : g_outcomes[i].mismatches)
            ADD_FAILURE() << g_cases[i].name << ": " << mismatch.tab << " " << mismatch.seen;
    }
}

}  // namespace
