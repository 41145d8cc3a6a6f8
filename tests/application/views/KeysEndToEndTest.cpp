// Presses every key of the page view's and the thumbnail panel's key tables into the real
// program on a 12-page document and checks what a user sees: the page shown, the scroll
// position, the clipboard, the pages and the page objects.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QQmlContext>
#include <QQuickWindow>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>

#include "ProgramUnderTest.h"
#include "Tools.h"
#include "UserInput.h"

namespace {

using namespace ProgramUnderTest;
using namespace UserInput;

constexpr int kPages = 12;
constexpr int kPatience = 20000;
// A point inside the picture drawn on the first page, as fractions of the page.
constexpr double kPictureX = 0.45;
constexpr double kPictureY = 0.3;

// Pages read "Page 1", "Page 2", ...; the first also holds a green picture.
void DrawPicture(QPainter& painter, QRect page) {
    QImage picture(64, 64, QImage::Format_RGB32);
    picture.fill(Qt::darkGreen);
    painter.drawImage(
        QRectF(page.width() * 0.3, page.height() * 0.2, page.width() * 0.3, page.height() * 0.2),
        picture);
}

struct KeyRow {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    int page;         // the page shown afterwards (1-based), 0 when not checked
    double scrolled;  // the scroll change in pixels, NAN when not checked
    int views = 0;    // ... plus this many heights of the page view
};

struct KeySeen {
    std::string name;
    int page = 0;
    double scrolled = NAN;
};

struct Outcome {
    std::vector<KeySeen> pageKeys;
    QString copiedText;
    int selectedByKey = 0;
    int pagesAfterPaste = 0;
    int pagesAfterDelete = 0;
    std::vector<int> objectsShown;  // after lifting, undo, lifting again, paste, delete
    QStringList lockedMessages;
    bool finished = false;
};
Outcome g_outcome;
QString g_locked;
QQuickItem* g_firstList = nullptr;

const KeyRow kPageViewKeys[] = {
    {"End", Qt::Key_End, Qt::NoModifier, kPages, NAN},
    {"Home", Qt::Key_Home, Qt::NoModifier, 1, NAN},
    {"Right", Qt::Key_Right, Qt::NoModifier, 2, NAN},
    {"Left", Qt::Key_Left, Qt::NoModifier, 1, NAN},
    {"Down", Qt::Key_Down, Qt::NoModifier, 1, 60},
    {"Up", Qt::Key_Up, Qt::NoModifier, 1, -60},
    {"PageDown", Qt::Key_PageDown, Qt::NoModifier, 0, 0, 1},
    {"PageUp", Qt::Key_PageUp, Qt::NoModifier, 1, 0, -1},
};

QQuickItem* PagesList() {
    QQuickItem* list = FindPagesList();
    return list && list->property("count").toInt() > 0 ? list : nullptr;
}
QQuickItem* Ancestor(QQuickItem* item, const char* property) {
    for (; item; item = item->parentItem())
        if (item->property(property).isValid()) return item;
    return nullptr;
}
int ShownPage() {
    QQuickItem* field = Visible("pageNumberInput");
    return field ? field->property("text").toInt() : 0;
}
double ContentY() {
    return PagesList()->property("contentY").toDouble();
}
int VisibleOverlays(QQuickItem* page) {
    QList<QQuickItem*> overlays;
    CollectNamed(page, "ImageTransformItem", overlays);
    return static_cast<int>(std::count_if(overlays.begin(), overlays.end(),
                                          [](QQuickItem* o) { return o->isVisible(); }));
}
// A document opens fitted to the width of the view; the pages change size once that is applied.
bool FittedToWidth() {
    const QList<QQuickItem*> buttons = ItemsNamed("fitWidthButton");
    return !buttons.isEmpty() && buttons.first()->property("checked").toBool();
}
QQuickWindow* ShownDialog() {
    for (QWindow* window : QGuiApplication::topLevelWindows()) {
        auto* quick = qobject_cast<QQuickWindow*>(window);
        if (quick && quick->isVisible() && quick->property("errorMessage").isValid()) return quick;
    }
    return nullptr;
}

// Clicks OK in the message shown, and gives its text; empty when none shows.
QString AnswerDialog() {
    if (!QTest::qWaitFor([] { return ShownDialog(); }, kPatience)) return {};
    const QString text = ShownDialog()->property("errorMessage").toString();
    QList<QQuickItem*> ok;
    CollectNamed(ShownDialog()->contentItem(), "okButton", ok);
    if (ok.isEmpty()) return {};
    Click(ok.first());
    QTest::qWaitFor([] { return !ShownDialog(); }, kPatience);
    return text;
}

void PressPageViewKeys(QQuickItem* list) {
    const double viewHeight = EnclosingPageView(list)->height();
    for (const KeyRow& row : kPageViewKeys) {
        const double before = ContentY();
        // 0 when right
        const auto scrolledOff = [&] {
            return ContentY() - before - row.scrolled - row.views * viewHeight;
        };
        Key(list, row.key, row.modifiers);
        // The list lays itself out on its next frame.
        QTest::qWaitFor(
            [&] {
                return (!row.page || ShownPage() == row.page) &&
                       (std::isnan(row.scrolled) || std::abs(scrolledOff()) < 1);
            },
            2000);
        KeySeen seen{row.name};
        seen.page = row.page ? ShownPage() : 0;
        if (!std::isnan(row.scrolled)) seen.scrolled = scrolledOff();
        g_outcome.pageKeys.push_back(seen);
    }
}

void PressThumbnailKeys() {
    QQuickItem* third = ThumbnailAt(2);
    QQuickItem* panel = Ancestor(third, "selectedItems");
    Click(third);
    Key(third, Qt::Key_A, Qt::ControlModifier);
    g_outcome.selectedByKey = panel->property("selectedItems").toList().size();
    Click(ThumbnailAt(2));
    Key(panel, Qt::Key_C, Qt::ControlModifier);
    Key(panel, Qt::Key_V, Qt::ControlModifier);
    QTest::qWaitFor([] { return PagesList()->property("count").toInt() == kPages + 1; }, kPatience);
    g_outcome.pagesAfterPaste = PagesList()->property("count").toInt();
    Click(ThumbnailAt(2));
    Key(panel, Qt::Key_Delete);
    if (AnswerDialog().isEmpty()) return;
    QTest::qWaitFor([] { return PagesList()->property("count").toInt() == kPages; }, kPatience);
    g_outcome.pagesAfterDelete = PagesList()->property("count").toInt();
}

// In edit mode: a picture lifted by a click, put back by Undo, lifted again, copied and pasted,
// and the pasted copy deleted.
void PressEditKeys(QQuickItem* list) {
    ClickAt(list, 0.95, 0.5);
    Key(list, Qt::Key_Home);
    QQuickItem* page = nullptr;
    if (!QTest::qWaitFor([&] { return (page = PageItemAt(list, 0)); }, kPatience)) return;
    Key(list, Qt::Key_E, Qt::ControlModifier);
    const auto record = [page](int expected) {
        QTest::qWaitFor([&] { return VisibleOverlays(page) == expected; }, kPatience);
        g_outcome.objectsShown.push_back(VisibleOverlays(page));
    };
    ClickAt(page, kPictureX, kPictureY);
    record(1);
    Key(list, Qt::Key_Z, Qt::ControlModifier);
    record(0);
    ClickAt(page, kPictureX, kPictureY);
    record(1);
    Key(list, Qt::Key_C, Qt::ControlModifier);
    Key(list, Qt::Key_V, Qt::ControlModifier);
    record(2);
    Key(list, Qt::Key_Delete);
    record(1);
}

// Ctrl+E on a document that forbids editing its content, in the page view and then in the
// thumbnail panel, tells why nothing happens.
void PressEditKeyOnLockedDocument(QObject* registry) {
    const QVariantMap opening{{"urls", QVariantList{QUrl::fromLocalFile(g_locked)}},
                              {"method", "DROP"}};
    QMetaObject::invokeMethod(registry, "openDocuments", Q_ARG(QVariantMap, opening));
    QQuickItem* page = nullptr;
    if (!QTest::qWaitFor(
            [&] {
                QQuickItem* list = PagesList();
                page = list && list != g_firstList ? PageItemAt(list, 0) : nullptr;
                return page && ThumbnailAt(0);
            },
            kPatience))
        return;
    ClickAt(page, 0.9, 0.1);
    Key(page, Qt::Key_E, Qt::ControlModifier);
    g_outcome.lockedMessages << AnswerDialog();
    Click(ThumbnailAt(0));
    Key(page, Qt::Key_E, Qt::ControlModifier);
    g_outcome.lockedMessages << AnswerDialog();
}

void UseKeys() {
    const auto quit = qScopeGuard([] { QCoreApplication::quit(); });
    if (!QTest::qWaitFor(
            [] {
                QQuickItem* list = PagesList();
                QQuickItem* first = list ? PageItemAt(list, 0) : nullptr;
                return first && first->property("imageOriginalWidth").toInt() > 0 &&
                       ThumbnailAt(2) && ShownPage() == 1 && FittedToWidth();
            },
            kPatience))
        return;
    QQuickItem* list = PagesList();
    g_firstList = list;
    // A click on the first page gives the page view the keys.
    ClickAt(PageItemAt(list, 0), 0.9, 0.1);
    PressPageViewKeys(list);

    QGuiApplication::clipboard()->clear();
    Key(list, Qt::Key_A, Qt::ControlModifier);
    Key(list, Qt::Key_C, Qt::ControlModifier);
    // The text reaches the clipboard once the engine has handed it over.
    QTest::qWaitFor([] { return !QGuiApplication::clipboard()->text().isEmpty(); }, kPatience);
    g_outcome.copiedText = QGuiApplication::clipboard()->text().trimmed();

    PressThumbnailKeys();
    PressEditKeys(list);
    PressEditKeyOnLockedDocument(
        qmlContext(list)->contextProperty("modelController").value<QObject*>());
    g_outcome.finished = true;
}

TEST(KeysEndToEnd, EveryKeyOfThePageViewAndThumbnailPanelActs) {
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const QString pdf = home.filePath("twelve.pdf");
    WriteNumberedPages(pdf, kPages, DrawPicture);
    g_locked = home.filePath("locked.pdf");
    ASSERT_EQ(Folvex::Test::RunTool("qpdf", {"--encrypt", "", "owner", "256", "--modify=none", "--",
                                             pdf.toStdString(), g_locked.toStdString()})
                  .exitCode,
              0);
    EXPECT_EQ(RunProgram(home, {pdf}, StartUserOf<UseKeys>), 0);

    ASSERT_EQ(g_outcome.pageKeys.size(), std::size(kPageViewKeys));
    for (std::size_t i = 0; i < g_outcome.pageKeys.size(); ++i) {
        const KeyRow& row = kPageViewKeys[i];
        const KeySeen& seen = g_outcome.pageKeys[i];
        EXPECT_EQ(seen.page, row.page) << row.name;
        if (!std::isnan(row.scrolled)) EXPECT_NEAR(seen.scrolled, 0, 1) << row.name;
    }
    EXPECT_EQ(g_outcome.copiedText, "Page 1");
    EXPECT_EQ(g_outcome.selectedByKey, kPages);
    EXPECT_EQ(g_outcome.pagesAfterPaste, kPages + 1);
    EXPECT_EQ(g_outcome.pagesAfterDelete, kPages);
    EXPECT_EQ(g_outcome.objectsShown, (std::vector<int>{1, 0, 1, 2, 1}));
    EXPECT_EQ(g_outcome.lockedMessages, QStringList({"File is protected", "File is protected"}));
    EXPECT_TRUE(g_outcome.finished);
}

}  // namespace
