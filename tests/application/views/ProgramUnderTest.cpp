/*
 * Starts the real program inside a test process and lets the test reach into its window.
 * RunProgram sets the environment, registers a start routine and blocks until the program returns,
 * so a test acts from callbacks inside the event loop, for instance StepDriver steps polled by a
 * timer. Those callbacks find items by object name in the visual tree, then read properties or
 * call functions by name, so a renamed item shows up at run time, not as a build error.
 * WriteNumberedPages has to finish before RunProgram, because Qt allows one application object at
 * a time.
 */
#include "ProgramUnderTest.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QQmlContext>
#include <QQmlProperty>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QUrl>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "PdfFixture.h"
#include "SanitizerSlowdown.h"
#include "StartUp.h"
#include "Tools.h"
#include "documenthub/DocumentHub.h"
#include "model/Page.h"

namespace ProgramUnderTest {

// Items made by loaders are not always QObject children of their visual parents, so the search
// walks the item tree.
void CollectNamed(QQuickItem* item, const QString& name, QList<QQuickItem*>& found) {
    // The item is tested before its children, so a match precedes its own matching descendants;
    // found is appended to, never cleared.
    if (item->objectName() == name) found.append(item);
    for (QQuickItem* child : item->childItems()) CollectNamed(child, name, found);
}

QList<QQuickItem*> ItemsNamed(const QString& name) {
    QList<QQuickItem*> found;
    // Hidden windows are searched too, so callers that want what the user sees test isVisible
    // themselves.
    for (QWindow* window : QGuiApplication::topLevelWindows())
        if (auto* quick = qobject_cast<QQuickWindow*>(window))
            CollectNamed(quick->contentItem(), name, found);
    return found;
}

QQuickItem* FindPagesList() {
    // isVisible is also false when an ancestor is hidden, which rules out a list inside a hidden
    // tab.
    for (QQuickItem* list : ItemsNamed("pagesList"))
        if (list->isVisible()) return list;
    return nullptr;
}

// The view is recognised by having a gotoPage function, not by its name. The search starts at the
// item itself, and a null item gives null.
QQuickItem* EnclosingPageView(QQuickItem* item) {
    for (; item; item = item->parentItem())
        if (item->metaObject()->indexOfMethod("gotoPage(QVariant)") >= 0) return item;
    return nullptr;
}

QQuickItem* PageItemAt(QQuickItem* list, int index) {
    QList<QQuickItem*> pages;
    CollectNamed(list, "page", pages);
    for (QQuickItem* page : pages)
        if (page->property("delegateIndex").toInt() == index && page->isVisible()) return page;
    return nullptr;
}

// Null is accepted so that the result of PageItemAt can be passed straight in.
bool PageSized(QQuickItem* page) {
    if (!page) return false;
    const QSize size = page->property("page").value<Kestrix::PDF::Page>().GetPageSize();
    // The empty size is ruled out first: an item of 0 x 0 would otherwise match a page whose size
    // is not known yet.
    return !size.isEmpty() && qFuzzyCompare(page->width(), qreal(size.width())) &&
           qFuzzyCompare(page->height(), qreal(size.height()));
}

// The page index is read from the parent of the named item, not from the item itself.
QQuickItem* ThumbnailAt(int index) {
    for (QQuickItem* item : ItemsNamed("pageListItem"))
        if (item->isVisible() && item->parentItem()->property("pageIndex").toInt() == index)
            return item;
    return nullptr;
}

QStringList TabTitles(QQuickItem* tabs) {
    QStringList titles;
    for (int i = 0; i < tabs->property("count").toInt(); ++i)
        titles << CallView(tabs, "titleAt", i).toString();
    return titles;
}

QString Output(const QString& program, const QStringList& arguments) {
    return Folvex::Test::ToolOutput(program, arguments).simplified();
}

std::vector<QTransform> ImagePlacements(const QString& pdf) {
    const QString trace =
        Folvex::Test::ToolOutput("mutool", {"draw", "-F", "trace", "-o", "-", pdf, "1"});
    std::vector<QTransform> placements;
    // Captures the six matrix numbers of each image: "200 0 0 100 50 60" becomes a QTransform that
    // scales by 200 and 100 and moves by (50, 60). The results keep the order of the trace.
    QRegularExpression image(R"re(<fill_image[^>]*transform="([^"]+)")re");
    for (auto it = image.globalMatch(trace); it.hasNext();) {
        const QStringList m = it.next().captured(1).split(' ', Qt::SkipEmptyParts);
        if (m.size() != 6) continue;
        placements.emplace_back(m[0].toDouble(), m[1].toDouble(), m[2].toDouble(), m[3].toDouble(),
                                m[4].toDouble(), m[5].toDouble());
    }
    return placements;
}

QQuickWindow* ShownMessageBox() {
    return ShownWindowWith("errorMessage");
}

QQuickWindow* ShownWindowWith(const char* property) {
    for (QWindow* window : QGuiApplication::topLevelWindows()) {
        auto* quick = qobject_cast<QQuickWindow*>(window);
        if (quick && quick->isVisible() && quick->property(property).isValid()) return quick;
    }
    return nullptr;
}

// QML functions with untyped parameters take and return QVariant, hence the wrapping. If the call
// finds no such function, the result stays an invalid QVariant, which toString turns into an empty
// string.
QVariant CallView(QQuickItem* view, const char* function, const QVariant& argument) {
    QVariant result;
    QMetaObject::invokeMethod(view, function, Q_RETURN_ARG(QVariant, result),
                              Q_ARG(QVariant, argument));
    return result;
}

QObject* ModelOf(QQuickItem* view) {
    return view->property("pageModel").value<QObject*>();
}

QObject* RegistryOf(QQuickItem* item) {
    return qmlContext(item)->contextProperty("modelController").value<QObject*>();
}

QQuickItem* RootLayoutOf(QQuickItem* item) {
    for (; item; item = item->parentItem())
        if (item->property("isEdit").isValid() && item->property("thisModel").isValid())
            return item;
    return nullptr;
}

void ApplyAndSave(QQuickItem* view) {
    // The pending edits go into the document before the save, which would otherwise miss them.
    QMetaObject::invokeMethod(ModelOf(view), "applyChangesToPdf");
    QMetaObject::invokeMethod(RegistryOf(view), "saveCurrentDocument", Q_ARG(bool, false),
                              Q_ARG(bool, false));
}

QQuickItem* SelectedObjectControl(QQuickItem* view) {
    const QVariant control = QQmlProperty::read(view, "selectedPageObject");
    return qobject_cast<QQuickItem*>(control.value<QObject*>());
}

void SaveShot(QWindow* window, const QString& name) {
    const QString shots = qEnvironmentVariable("FOLVEX_SHOTS_DIR");
    if (!shots.isEmpty()) static_cast<QQuickWindow*>(window)->grabWindow().save(shots + "/" + name);
}

StepDriver::StepDriver(std::vector<std::function<bool()>> steps, bool* gaveUp, int guardMs)
    : m_steps(std::move(steps)) {
    connect(&m_poll, &QTimer::timeout, this, &StepDriver::poll);
    // The timer fires only once an event loop runs, so no step is called from within the
    // constructor. The flag behind gaveUp has to outlive the driver.
    m_poll.start(100);
    // A guard so a broken window ends the run instead of hanging it.
    QTimer::singleShot(guardMs * kSanitizerSlowdown, this, [gaveUp] {
        *gaveUp = true;
        QCoreApplication::quit();
    });
}

std::function<bool()> Pause(int ms) {
    // Copies of a std::function copy its captures, so the clock is shared to keep one start time
    // among them. With polls 100 ms apart, Pause(250) starts at its first poll and is done about
    // 300 ms later, at the fourth.
    auto clock = std::make_shared<QElapsedTimer>();
    return [clock, ms] {
        if (!clock->isValid()) clock->start();
        return clock->elapsed() >= ms;
    };
}

void StepDriver::poll() {
    // At most one step advances per tick, which gives the program's event loop time between steps.
    // A step that returns false is called again, so it must bear repetition. An empty list of
    // steps quits at the first tick.
    if (m_next < m_steps.size() && m_steps[m_next]()) ++m_next;
    if (m_next == m_steps.size()) {
        m_poll.stop();
        QCoreApplication::quit();
    }
}

bool IsFileChanged(QObject* registry, const QString& path) {
    // Stays false when the call cannot be made, so a failed call reads as "no changes".
    bool changed = false;
    QMetaObject::invokeMethod(registry, "isFileChanged", Q_RETURN_ARG(bool, changed),
                              Q_ARG(QUrl, QUrl::fromLocalFile(path)));
    return changed;
}

void WriteNumberedPages(const QString& path, int pages,
                        const std::function<void(QPainter&, QRect)>& drawFirst,
                        QPageLayout::Orientation orientation) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    int argc = 1;
    char name[] = "fixture";
    char* argv[] = {name, nullptr};
    // Declared before the writer and the painter, so it is destroyed after them: the painter ends
    // first, then the writer closes the file, and the application object goes last.
    QGuiApplication app(argc, argv);
    QPdfWriter writer(path);
    writer.setPageOrientation(orientation);
    QPainter painter(&writer);
    if (drawFirst) drawFirst(painter, painter.viewport());
    for (int i = 0; i < pages; ++i) {
        // The writer starts with a page already open, so three pages need two calls.
        if (i > 0) writer.newPage();
        painter.drawText(500, 500, QString("Page %1").arg(i + 1));
    }
}

bool WriteStripedPage(const QString& path, int width, int height) {
    std::string tile = "0 0 0.6 rg";
    // Ten stripes start at 0, 20, ... 180, each 10 wide with a gap of 10, so the 200-wide tile
    // repeats without a seam.
    for (int x = 0; x < 200; x += 20) tile += " " + std::to_string(x) + " 0 10 200 re f";
    const std::string size = std::to_string(width) + " " + std::to_string(height);
    using Folvex::Test::PdfStream;
    return Folvex::Test::WriteFile(
        path.toStdString(),
        Folvex::Test::PdfFile({
            "<< /Type /Catalog /Pages 2 0 R >>",
            "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
            "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + size +
                "] /Resources << /Pattern << /P1 5 0 R >> >> /Contents 4 0 R >>",
            PdfStream("/Pattern cs /P1 scn 0 0 " + size + " re f"),
            PdfStream(tile,
                      "/PatternType 1 /PaintType 1 /TilingType 1 /BBox [0 0 200 200] "
                      "/XStep 200 /YStep 200 /Resources << >>"),
        }));
}

qint64 ResidentKiB(const char* field) {
    QFile status("/proc/self/status");
    if (!status.open(QIODevice::ReadOnly)) return -1;
    // The field name includes its colon: "VmRSS:   5120 kB" loses the name, is trimmed to "5120
    // kB" and yields 5120.
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(qstrlen(field)).trimmed().split(' ').front().toLongLong();
    return -1;
}

int RunProgram(const QTemporaryDir& home, const QStringList& files, void (*startDriver)()) {
    // A platform chosen by the caller stays: under a real display the render thread is exercised.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // The settings and data folders move into the temporary home as well, so a run neither reads
    // nor changes the user's own. All of this must be set before the application object exists.
    qputenv("HOME", home.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", home.filePath("config").toLocal8Bit());
    qputenv("XDG_DATA_HOME", home.filePath("data").toLocal8Bit());
    if (qgetenv("QT_QPA_PLATFORM") == "offscreen") qputenv("QT_QUICK_BACKEND", "software");
    qputenv("QT_FONT_DPI", "96");

    std::vector<QByteArray> arguments{QByteArray("folvex")};
    for (const QString& file : files) arguments.push_back(file.toLocal8Bit());
    std::vector<char*> argv;
    // These pointers lead into the byte arrays, so arguments must stay alive and unchanged until
    // the program returns.
    for (QByteArray& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    int argc = static_cast<int>(arguments.size());
    // Qt runs the routine while constructing the application object and keeps it registered, so an
    // application object made later in this process would run it again.
    qAddPreRoutine(startDriver);
    const int exitCode = Kestrix::PDF::RunApplication(argc, argv.data());
    // A document worker the program could not stop still runs inside the engine. As the
    // program's own main does, the process then ends without the static destructors, which would
    // race it; here at its exit, so that the test's verdict stands.
    static bool endsWithoutDestructors = false;
    // The flag keeps the exit handler from being registered twice when a test process runs the
    // program more than once.
    if (Kestrix::PDF::DocumentHub::WorkerLeftRunning() && !endsWithoutDestructors) {
        endsWithoutDestructors = true;
        // on_exit passes the exit status to its handler, which std::atexit does not. _Exit leaves
        // the standard streams unflushed, so they are flushed first.
        on_exit(
            [](int status, void*) {
                std::fflush(nullptr);
                std::_Exit(status);
            },
            nullptr);
    }
    return exitCode;
}

}  // namespace ProgramUnderTest
