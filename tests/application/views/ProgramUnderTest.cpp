#include "ProgramUnderTest.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QQmlContext>
#include <QQuickWindow>
#include <QUrl>

#include "StartUp.h"

namespace ProgramUnderTest {

// Items made by loaders are not always QObject children of their visual parents, so the search
// walks the item tree.
void CollectNamed(QQuickItem* item, const QString& name, QList<QQuickItem*>& found) {
    if (item->objectName() == name) found.append(item);
    for (QQuickItem* child : item->childItems()) CollectNamed(child, name, found);
}

QList<QQuickItem*> ItemsNamed(const QString& name) {
    QList<QQuickItem*> found;
    for (QWindow* window : QGuiApplication::topLevelWindows())
        if (auto* quick = qobject_cast<QQuickWindow*>(window))
            CollectNamed(quick->contentItem(), name, found);
    return found;
}

QQuickItem* FindPagesList() {
    for (QQuickItem* list : ItemsNamed("pagesList"))
        if (list->isVisible()) return list;
    return nullptr;
}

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

QQuickItem* ThumbnailAt(int index) {
    for (QQuickItem* item : ItemsNamed("pageListItem"))
        if (item->isVisible() && item->parentItem()->property("pageIndex").toInt() == index)
            return item;
    return nullptr;
}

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

StepDriver::StepDriver(std::vector<std::function<bool()>> steps, bool* gaveUp, int guardMs)
    : m_steps(std::move(steps)) {
    connect(&m_poll, &QTimer::timeout, this, &StepDriver::poll);
    m_poll.start(100);
    // A guard so a broken window ends the run instead of hanging it.
    QTimer::singleShot(guardMs, this, [gaveUp] {
        *gaveUp = true;
        QCoreApplication::quit();
    });
}

void StepDriver::poll() {
    if (m_next < m_steps.size() && m_steps[m_next]()) ++m_next;
    if (m_next == m_steps.size()) {
        m_poll.stop();
        QCoreApplication::quit();
    }
}

bool IsFileChanged(QObject* registry, const QString& path) {
    bool changed = false;
    QMetaObject::invokeMethod(registry, "isFileChanged", Q_RETURN_ARG(bool, changed),
                              Q_ARG(QUrl, QUrl::fromLocalFile(path)));
    return changed;
}

void WriteNumberedPages(const QString& path, int pages,
                        const std::function<void(QPainter&, QRect)>& drawFirst) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    int argc = 1;
    char name[] = "fixture";
    char* argv[] = {name, nullptr};
    QGuiApplication app(argc, argv);
    QPdfWriter writer(path);
    QPainter painter(&writer);
    if (drawFirst) drawFirst(painter, painter.viewport());
    for (int i = 0; i < pages; ++i) {
        if (i > 0) writer.newPage();
        painter.drawText(500, 500, QString("Page %1").arg(i + 1));
    }
}

int RunProgram(const QTemporaryDir& home, const QStringList& files, void (*startDriver)()) {
    // A platform chosen by the caller stays: under a real display the render thread is exercised.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("HOME", home.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", home.filePath("config").toLocal8Bit());
    qputenv("XDG_DATA_HOME", home.filePath("data").toLocal8Bit());
    if (qgetenv("QT_QPA_PLATFORM") == "offscreen") qputenv("QT_QUICK_BACKEND", "software");
    qputenv("QT_FONT_DPI", "96");

    std::vector<QByteArray> arguments{QByteArray("folvex")};
    for (const QString& file : files) arguments.push_back(file.toLocal8Bit());
    std::vector<char*> argv;
    for (QByteArray& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    int argc = static_cast<int>(arguments.size());
    qAddPreRoutine(startDriver);
    return Kestrix::PDF::RunApplication(argc, argv.data());
}

}  // namespace ProgramUnderTest
