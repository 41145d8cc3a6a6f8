// Runs the whole program with a fresh profile on a page with a line of text and a picture, and
// double-clicks outside edit mode as a new user would: on the page's margin, then on a word, then
// on the picture. A double-click on text or a picture plays the Edit button's hint and counts it;
// one on the margin does neither.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "ProgramUnderTest.h"
#include "UserInput.h"
#include "WindowDriving.h"

namespace {

using namespace ProgramUnderTest;

constexpr int kPatience = 20000;

// Points from the page's top left.
QPointF g_word;
QPointF g_picture;
double g_pageWidth = 0;

struct Seen {
    int atStart = -1;
    int afterWord = -1;  // after the margin and then the word
    int afterPicture = -1;
    int hintsAfterWord = -1;  // hints the page view asked the toolbar for
    int hintsAfterPicture = -1;
    bool highlightShown = false;
};
Seen g_seen;

bool FindWordAndPicture(const QString& pdf) {
    const QString boxes = Output("pdftotext", {"-bbox", "-f", "1", "-l", "1", pdf, "-"});
    const auto page = QRegularExpression(R"re(<page width="([\d.]+)")re").match(boxes);
    const auto word =
        QRegularExpression(
            R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">Page)re")
            .match(boxes);
    const std::vector<QTransform> pictures = ImagePlacements(pdf);
    if (!page.hasMatch() || !word.hasMatch() || pictures.size() != 1) return false;
    g_pageWidth = page.captured(1).toDouble();
    g_word = QRectF(QPointF(word.captured(1).toDouble(), word.captured(2).toDouble()),
                    QPointF(word.captured(3).toDouble(), word.captured(4).toDouble()))
                 .center();
    g_picture = pictures.front().map(QPointF(0.5, 0.5));
    return true;
}

int HintsLeft(QObject* settings) {
    int left = -1;
    QMetaObject::invokeMethod(settings, "getHintsCountLeft", Q_RETURN_ARG(int, left));
    return left;
}

void UseHint() {
    const auto quit = qScopeGuard([] { QCoreApplication::quit(); });
    QQuickItem* page = WaitForDrawnFirstPage(kPatience);
    if (!page) return;
    QObject* settings = qmlContext(page)->contextProperty("settingsController").value<QObject*>();
    QQuickItem* highlight = UserInput::Visible("editButtonHighlight");
    if (!settings || !highlight) return;
    QQuickItem* view = EnclosingPageView(page);
    QSignalSpy hints(view, SIGNAL(highlightEditButton()));
    bool& shown = g_seen.highlightShown;
    const QMetaObject::Connection watching =
        QObject::connect(highlight, &QQuickItem::opacityChanged, highlight,
                         [&] { shown = shown || highlight->opacity() > 0.5; });
    const auto unwatch = qScopeGuard([&] { QObject::disconnect(watching); });
    g_seen.atStart = HintsLeft(settings);

    QWindow* window = page->window();
    const auto doubleClick = [&](QPointF points) {
        const QPoint at = page->mapToScene(points * (page->width() / g_pageWidth)).toPoint();
        QTest::mouseMove(window, at);
        QTest::mouseDClick(window, Qt::LeftButton, {}, at);
    };
    // The margin's answer comes before the word's: a hint counted for it would show at once.
    const auto counted = [&](int before, int& left, int& hinted) {
        if (!QTest::qWaitFor([&] { return shown && HintsLeft(settings) < before; }, kPatience))
            qWarning("No hint was counted");
        left = HintsLeft(settings);
        hinted = hints.count();
    };
    doubleClick(QPointF(g_pageWidth * 0.92, 20));
    doubleClick(g_word);
    counted(g_seen.atStart, g_seen.afterWord, g_seen.hintsAfterWord);
    doubleClick(g_picture);
    counted(g_seen.afterWord, g_seen.afterPicture, g_seen.hintsAfterPicture);
}

}  // namespace

TEST(EditHintEndToEnd, ADoubleClickOnTextOrAPictureOutsideEditModePlaysTheEditHint) {
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const QString document = home.filePath("hint.pdf");
    // The picture beside the line, both at the top of the page, which shows whatever the window's
    // height.
    WriteNumberedPages(document, 1, [](QPainter& painter, QRect page) {
        QImage picture(120, 80, QImage::Format_RGB32);
        picture.fill(QColor("#3070d0"));
        painter.drawImage(QRect(page.width() / 2, 0, page.width() / 4, page.height() / 12),
                          picture);
    });
    ASSERT_TRUE(FindWordAndPicture(document));

    EXPECT_EQ(RunProgram(home, {document}, [] { QTimer::singleShot(0, UseHint); }), 0);

    EXPECT_EQ(g_seen.atStart, 3);
    EXPECT_EQ(g_seen.afterWord, 2);
    EXPECT_EQ(g_seen.hintsAfterWord, 1);
    EXPECT_EQ(g_seen.afterPicture, 1);
    EXPECT_EQ(g_seen.hintsAfterPicture, 2);
    EXPECT_TRUE(g_seen.highlightShown);
}
