// Runs the whole program on a page with a line of text, puts a picture over the line in edit
// mode (left as placed, moved, resized), saves, clicks the picture where the line lies beneath,
// deletes what the click picked and saves again: the picture goes and the line stays.
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QQmlContext>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include "ProgramUnderTest.h"
#include "UserInput.h"
#include "WindowDriving.h"

namespace {

using namespace ProgramUnderTest;
using namespace UserInput;

constexpr int kPatience = 20000;

enum class Change { None, Moved, Resized };
struct Round {
    const char* name;
    Change change;
};
const Round kRounds[] = {
    {"placed", Change::None}, {"moved", Change::Moved}, {"resized", Change::Resized}};

struct RoundSeen {
    std::vector<QTransform> placed;  // the pictures of the file saved before the click
    QString picked;                  // object name of the overlay the click on the picture selected
    QString saved;                   // the file as saved after the deletion
    bool keysAfterDelete = false;    // Page Down scrolled right after the deletion
};

QString g_document;
QString g_picture;
QString g_folder;
// The line "Page 1" in points from the page's top left, and the page's width in points.
QRectF g_line;
double g_pageWidth = 0;
std::vector<RoundSeen> g_seen;

// The box of the first word, as pdftotext reads it.
bool FindLine(const QString& pdf) {
    const QString boxes = Output("pdftotext", {"-bbox", "-f", "1", "-l", "1", pdf, "-"});
    const QRegularExpression page(R"re(<page width="([\d.]+)")re");
    const QRegularExpression word(
        R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">Page)re");
    const auto p = page.match(boxes);
    const auto w = word.match(boxes);
    if (!p.hasMatch() || !w.hasMatch()) return false;
    g_pageWidth = p.captured(1).toDouble();
    g_line = QRectF(QPointF(w.captured(1).toDouble(), w.captured(2).toDouble()),
                    QPointF(w.captured(3).toDouble(), w.captured(4).toDouble()));
    return true;
}

QPointF OnPage(QQuickItem* page, QPointF points) {
    return points * (page->width() / g_pageWidth);
}

QQuickItem* SelectedOverlay(QQuickItem* view) {
    QQuickItem* control = SelectedObjectControl(view);
    return control ? control->parentItem() : nullptr;
}

bool Saved(QQuickItem* view) {
    ApplyAndSave(view);
    return QTest::qWaitFor([&] { return !IsFileChanged(RegistryOf(view), g_document); }, kPatience);
}

void Drag(QWindow* window, QPoint from, QPoint by) {
    QTest::mouseMove(window, from);
    QTest::mousePress(window, Qt::LeftButton, {}, from);
    for (int step = 1; step <= 4; ++step) QTest::mouseMove(window, from + by * step / 4);
    QTest::mouseRelease(window, Qt::LeftButton, {}, from + by);
}

// A picture as the Image tool adds it, centred on the line and selected, then changed.
void AddPicture(QQuickItem* view, QQuickItem* page, Change change) {
    const QPointF centre = OnPage(page, g_line.center());
    int id = -1;
    QMetaObject::invokeMethod(ModelOf(view), "addImage", Q_RETURN_ARG(int, id), Q_ARG(int, 0),
                              Q_ARG(QUrl, QUrl::fromLocalFile(g_picture)),
                              Q_ARG(double, centre.x()), Q_ARG(double, centre.y()));
    QVariant control;
    QMetaObject::invokeMethod(view, "createImageControlComponent", Q_RETURN_ARG(QVariant, control),
                              Q_ARG(QVariant, QVariant::fromValue<QObject*>(page)),
                              Q_ARG(QVariant, id));
    auto* item = qobject_cast<QQuickItem*>(control.value<QObject*>());
    if (!item) return;
    QMetaObject::invokeMethod(item, "select");
    QWindow* window = page->window();
    // The picture is far larger than the line: it still covers the line afterwards.
    if (change == Change::Moved)
        Drag(window, item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint(),
             QPoint(12, 6));
    if (change == Change::Resized)
        Drag(window, item->mapToScene(QPointF(item->width(), item->height())).toPoint(),
             QPoint(20, 14));
}

// Whether Page Down scrolls the pages; Page Up brings them back.
bool KeysScroll(QQuickItem* view) {
    QQuickItem* list = FindPagesList();
    const double top = list->property("contentY").toDouble();
    const auto scrolled = [&] { return list->property("contentY").toDouble() > top + 1; };
    Key(view, Qt::Key_PageDown);
    const bool moved = QTest::qWaitFor(scrolled, kPatience);
    Key(view, Qt::Key_PageUp);
    QTest::qWaitFor([&] { return !scrolled(); }, kPatience);
    return moved;
}

void PlayRound(QQuickItem* view, QQuickItem* page, const Round& round) {
    RoundSeen seen;
    AddPicture(view, page, round.change);
    const QPointF away = OnPage(page, QPointF(g_pageWidth * 0.7, g_pageWidth * 0.9));
    QTest::mouseClick(page->window(), Qt::LeftButton, {}, page->mapToScene(away).toPoint());
    if (!Saved(view)) return;
    seen.placed = ImagePlacements(g_document);
    QTest::mouseClick(page->window(), Qt::LeftButton, {},
                      page->mapToScene(OnPage(page, g_line.center())).toPoint());
    QTest::qWaitFor([&] { return SelectedOverlay(view); }, kPatience);
    if (QQuickItem* overlay = SelectedOverlay(view)) seen.picked = overlay->objectName();
    Key(view, Qt::Key_Delete);
    QTest::mouseClick(page->window(), Qt::LeftButton, {}, page->mapToScene(away).toPoint());
    seen.keysAfterDelete = KeysScroll(view);
    if (!Saved(view)) return;
    seen.saved = g_folder + "/" + round.name + ".pdf";
    QFile::copy(g_document, seen.saved);
    g_seen.push_back(seen);
}

void UsePictures() {
    const auto quit = qScopeGuard([] { QCoreApplication::quit(); });
    QQuickItem* page = WaitForDrawnFirstPage(kPatience);
    if (!page) return;
    QQuickItem* view = EnclosingPageView(page);
    QQuickItem* root = RootLayoutOf(view);
    ClickAt(page, 0.9, 0.9);
    Key(view, Qt::Key_E, Qt::ControlModifier);
    if (!QTest::qWaitFor([&] { return root->property("isEdit").toBool(); }, kPatience)) return;
    for (const Round& round : kRounds) PlayRound(view, page, round);
}

}  // namespace

TEST(PictureOverTextEndToEnd, AClickOnAPictureOverTextPicksThePicture) {
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    g_folder = home.path();
    g_document = home.filePath("line.pdf");
    g_picture = home.filePath("picture.png");
    WriteNumberedPages(g_document, 1);
    ASSERT_TRUE(FindLine(g_document));
    QImage picture(120, 60, QImage::Format_RGB32);
    picture.fill(QColor("#d07030"));
    ASSERT_TRUE(picture.save(g_picture));

    EXPECT_EQ(RunProgram(home, {g_document}, [] { QTimer::singleShot(0, UsePictures); }), 0);

    ASSERT_EQ(g_seen.size(), std::size(kRounds));
    for (std::size_t i = 0; i < g_seen.size(); ++i) {
        const char* name = kRounds[i].name;
        ASSERT_EQ(g_seen[i].placed.size(), 1u) << name;
        EXPECT_EQ(g_seen[i].picked.toStdString(), "ImageTransformItem") << name;
        EXPECT_TRUE(g_seen[i].keysAfterDelete) << name;
        EXPECT_TRUE(Output("pdftotext", {g_seen[i].saved, "-"}).contains("Page 1")) << name;
        EXPECT_TRUE(ImagePlacements(g_seen[i].saved).empty()) << name;
    }
    const QTransform& placed = g_seen[0].placed.front();
    EXPECT_GT(g_seen[1].placed.front().dx(), placed.dx() + 5) << "moved";
    EXPECT_GT(g_seen[2].placed.front().m11(), placed.m11() + 5) << "resized";
}
