/*
 * Looks up the running window's parts and acts on them for the scenarios' steps. Nothing found is
 * kept between calls: each lookup starts again from the item names, and the tab lookups answer
 * null, 0 or -1 while there is no window, so a step can simply ask again. DriveProgram runs the
 * whole program around those steps.
 */
#include "ScenarioSteps.h"

#include <QGuiApplication>
#include <QQmlContext>
#include <QQuickWindow>
#include <QTimer>
#include <QUrl>

#include "ProgramUnderTest.h"
#include "ScenarioRun.h"
#include "UserInput.h"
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
    // False also while there is no list or no item for the current page, so it can be polled from
    // the start.
    return item && item->property("page").value<Kestrix::PDF::Page>().IsImageValid();
}

// The timer outlives this call, so clock and ms must last as long as owner or until the page is
// drawn. Stopping at the first hit keeps later drawing from overwriting the time.
void WatchFirstPage(const QElapsedTimer* clock, double* ms, QObject* owner) {
    auto* poll = new QTimer(owner);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, clock, ms] {
        if (!CurrentPageDrawn()) return;
        *ms = static_cast<double>(clock->nsecsElapsed()) / 1e6;
        poll->stop();
    });
    poll->start(2);
}

bool AcceptShownMessageBox() {
    QQuickWindow* box = ProgramUnderTest::ShownMessageBox();
    if (!box) return false;
    QList<QQuickItem*> ok;
    ProgramUnderTest::CollectNamed(box->contentItem(), "okButton", ok);
    if (ok.isEmpty()) return false;
    UserInput::Click(ok.first());
    return true;
}

double ResidentMB() {
    return ResidentKiB("VmRSS:") / 1024.0;
}

std::function<bool()> KeepResidentMB(double* mb) {
    // The comma makes the step succeed whatever value was read.
    return [mb] { return *mb = ResidentMB(), true; };
}

bool DriveProgram(const QTemporaryDir& home, const QStringList& files, void (*startDriver)(),
                  const bool& gaveUp, const char* failure) {
    RunProgram(home, files, startDriver);
    // gaveUp comes by reference because the driver sets it during RunProgram; a copy would still
    // hold the value from before.
    if (gaveUp) ReportFailure(failure);
    return !gaveUp;
}

void WithGuiApplication(const std::function<void()>& work) {
    // The variable stays set after this function, so the program run later in this process sees it
    // too.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // The application object refers to argc and argv for its whole life, so they are declared
    // before it.
    int argc = 1;
    char name[] = "fixtures";
    char* argv[] = {name, nullptr};
    QGuiApplication app(argc, argv);
    work();
}

}  // namespace Folvex::Bench
