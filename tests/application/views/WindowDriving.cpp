/*
 * Finds windows and items by object name and polls until the program has reached a wanted state.
 * The waiting functions repeat the whole lookup in every round, so a window or page that appears
 * late or is replaced is still found. WaitForDrawnFirstPage is WaitForFirstPage with a fixed
 * condition, and WaitForDocumentTabs asks the QML side through Call.
 */
#include "WindowDriving.h"

#include <QGuiApplication>
#include <QTest>

#include "ProgramUnderTest.h"

namespace ProgramUnderTest {

QQuickWindow* WindowNamed(const QString& name) {
    for (QWindow* window : QGuiApplication::topLevelWindows())
        if (window->objectName() == name && window->isVisible())
            return qobject_cast<QQuickWindow*>(window);
    return nullptr;
}

QQuickItem* ItemIn(QQuickWindow* window, const QString& name) {
    // Accepting null lets WindowNamed's result be passed straight in while the window is not there
    // yet.
    if (!window) return nullptr;
    QList<QQuickItem*> found;
    CollectNamed(window->contentItem(), name, found);
    return found.isEmpty() ? nullptr : found.first();
}

QVariant Call(QObject* object, const char* function, const QVariant& argument) {
    QVariant result;
    // An invalid variant, the default, means a call without arguments, so it cannot itself be
    // passed as one. If the call fails, the result stays invalid and toBool gives false.
    if (argument.isValid())
        QMetaObject::invokeMethod(object, function, Q_RETURN_ARG(QVariant, result),
                                  Q_ARG(QVariant, argument));
    else
        QMetaObject::invokeMethod(object, function, Q_RETURN_ARG(QVariant, result));
    return result;
}

void ClickOn(QQuickItem* item) {
    const QPoint centre =
        item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
    QTest::mouseClick(item->window(), Qt::LeftButton, Qt::NoModifier, centre);
}

QQuickItem* WaitForDocumentTabs(int patienceMs) {
    QQuickItem* tabs = nullptr;
    const bool shown = QTest::qWaitFor(
        [&tabs] {
            tabs = ItemIn(WindowNamed("FolvexMainWindow"), "mainWindow");
            return tabs && Call(tabs, "doesCurrentModelExist").toBool();
        },
        patienceMs);
    // After a timeout tabs may still point to an item that has no document, so the wait's result
    // decides, not the pointer.
    return shown ? tabs : nullptr;
}

QQuickItem* WaitForFirstPage(const std::function<bool(QQuickItem* page)>& ready, int patienceMs) {
    QQuickItem* page = nullptr;
    const bool shown = QTest::qWaitFor(
        [&] {
            QQuickItem* list = FindPagesList();
            page = list ? PageItemAt(list, 0) : nullptr;
            return page && ready(page);
        },
        patienceMs);
    return shown ? page : nullptr;
}

QQuickItem* WaitForDrawnFirstPage(int patienceMs) {
    return WaitForFirstPage(
        [](QQuickItem* page) {
            return PageSized(page) && page->property("imageOriginalWidth").toInt() > 0;
        },
        patienceMs);
}

}  // namespace ProgramUnderTest
