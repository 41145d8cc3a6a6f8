#include "ScenarioSteps.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlContext>
#include <QUrl>
#include <memory>

#include "ProgramUnderTest.h"
#include "model/Page.h"

namespace Folvex::Bench {

using namespace ProgramUnderTest;

QQuickItem* Tabs() {
    const QList<QQuickItem*> found = ItemsNamed("mainWindow");
    return found.isEmpty() ? nullptr : found.first();
}

QObject* Registry() {
    QQuickItem* tabs = Tabs();
    return tabs ? RegistryOf(tabs) : nullptr;
}

int TabCount() {
    QQuickItem* tabs = Tabs();
    return tabs ? tabs->property("count").toInt() : 0;
}

int CurrentTab() {
    QQuickItem* tabs = Tabs();
    return tabs ? tabs->property("currentIndex").toInt() : -1;
}

void OpenAsTheDialogDoes(const QStringList& paths) {
    QVariantList urls;
    for (const QString& path : paths) urls << QUrl::fromLocalFile(path);
    const QVariantMap opening{{"urls", urls}, {"method", "MENU"}};
    QMetaObject::invokeMethod(Registry(), "openDocuments", Q_ARG(QVariantMap, opening));
}

bool CurrentPageDrawn() {
    QQuickItem* list = FindPagesList();
    QQuickItem* item = list ? PageItemAt(list, list->property("currentIndex").toInt()) : nullptr;
    return item && item->property("page").value<Kestrix::PDF::Page>().IsImageValid();
}

double ResidentMB() {
    return ResidentKiB("VmRSS:") / 1024.0;
}

std::function<bool()> Pause(int ms) {
    auto clock = std::make_shared<QElapsedTimer>();
    return [clock, ms] {
        if (!clock->isValid()) clock->start();
        return clock->elapsed() >= ms;
    };
}

void WithGuiApplication(const std::function<void()>& work) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    int argc = 1;
    char name[] = "fixtures";
    char* argv[] = {name, nullptr};
    QGuiApplication app(argc, argv);
    work();
}

}  // namespace Folvex::Bench
