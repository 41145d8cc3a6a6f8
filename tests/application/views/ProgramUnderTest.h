// Runs the whole program in the test's own process and finds its items, for tests that drive the
// real window the way a user does.
#pragma once

#include <QCoreApplication>
#include <QList>
#include <QObject>
#include <QPageLayout>
#include <QPainter>
#include <QQuickItem>
#include <QQuickWindow>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>
#include <QTransform>
#include <QVariant>
#include <QWindow>
#include <functional>
#include <vector>

namespace ProgramUnderTest {

QList<QQuickItem*> ItemsNamed(const QString& name);
void CollectNamed(QQuickItem* item, const QString& name, QList<QQuickItem*>& found);
// The page list of the active tab's page view, or null.
QQuickItem* FindPagesList();
QQuickItem* EnclosingPageView(QQuickItem* item);
// The visible page item of a page, or null while its delegate does not exist.
QQuickItem* PageItemAt(QQuickItem* list, int index);
// Whether a page item has taken its page's size: until then it is a placeholder of a default
// size, and points on it are not yet points of the page.
bool PageSized(QQuickItem* page);
// The visible thumbnail of a page in the thumbnail panel, or null while its cell does not exist.
QQuickItem* ThumbnailAt(int index);
// The titles of the main window's tabs (`tabs`), in order: the URLs of their files.
QStringList TabTitles(QQuickItem* tabs);
// What a command-line tool prints, with runs of white space made single spaces.
QString Output(const QString& program, const QStringList& arguments);
// The placement matrices of the images mutool draws on the first page of pdf, in its device
// space at 72 dpi: y down from the page top, an image's top at dy.
std::vector<QTransform> ImagePlacements(const QString& pdf);
// The message box on screen, if one is shown.
QQuickWindow* ShownMessageBox();
// A shown window of the program whose root has that property (a dialog's own), or null.
QQuickWindow* ShownWindowWith(const char* property);
QVariant CallView(QQuickItem* view, const char* function, const QVariant& argument);
QObject* ModelOf(QQuickItem* view);
// The document registry the window's QML reaches as "modelController".
QObject* RegistryOf(QQuickItem* item);
// Whether the registry holds unsaved changes of the document at path.
bool IsFileChanged(QObject* registry, const QString& path);
// The layout above a page view that holds the edit mode (`isEdit`), or null.
QQuickItem* RootLayoutOf(QQuickItem* item);
// Writes the page view's pending edits and saves its document, as the Save key does.
void ApplyAndSave(QQuickItem* view);
// The page-object control the page view has selected, or null.
QQuickItem* SelectedObjectControl(QQuickItem* view);
// Saves a picture of the window as name in $FOLVEX_SHOTS_DIR, when that is set, to look at a run.
void SaveShot(QWindow* window, const QString& name);

// Runs steps in order, each polled until it reports done, as the window loads asynchronously;
// quits the program after the last step, or after a guard time (longer in a sanitizer build) with
// gaveUp set.
class StepDriver : public QObject {
public:
    StepDriver(std::vector<std::function<bool()>> steps, bool* gaveUp, int guardMs = 90000);

private:
    void poll();

    QTimer m_poll;
    std::vector<std::function<bool()>> m_steps;
    std::size_t m_next = 0;
};

// A step done once `ms` have passed since it was first polled.
std::function<bool()> Pause(int ms);

// Hands RunProgram a driver of this type, made once the application object exists and gone
// with it.
template <class Driver>
void StartDriverOf() {
    (new Driver())->setParent(QCoreApplication::instance());
}

// Hands RunProgram a user who starts with `Use` on the event loop's first turn.
template <void (*Use)()>
void StartUserOf() {
    QTimer::singleShot(0, Use);
}

// Writes an A4 document whose pages read "Page 1", "Page 2", ... (text needs an application
// object, so one lives while writing, before the program makes its own); drawFirst may add to
// the first page, given the page's rectangle.
void WriteNumberedPages(const QString& path, int pages,
                        const std::function<void(QPainter&, QRect)>& drawFirst = {},
                        QPageLayout::Orientation orientation = QPageLayout::Portrait);

// Writes one page of vertical stripes 10 points wide, blue (0, 0, 153) on white, drawn by a
// tiling pattern, so that any part of the page at any zoom shows both colours. False when the
// file cannot be written.
bool WriteStripedPage(const QString& path, int width, int height);

// A size field of /proc/self/status ("VmRSS:", "VmHWM:") in KiB, or -1.
qint64 ResidentKiB(const char* field);

// Runs the program (offscreen unless the caller chose a platform) on files with home as its home
// folder; startDriver runs once the application object exists. Returns the program's exit code.
int RunProgram(const QTemporaryDir& home, const QStringList& files, void (*startDriver)());

}  // namespace ProgramUnderTest
