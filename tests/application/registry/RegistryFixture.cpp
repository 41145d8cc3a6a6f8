/*
 * Builds a registry with a QML engine, recorded statistics and scripted save dialogs, and turns
 * its signals into lines of text that tests can compare. Requests are answered later through the
 * event loop, so the helpers send a request and then process events until the matching busy state
 * ends or a minute has passed. Those that return an answer connect to the signal or pass a
 * callback before waiting. Lookups go by document key, the path a document is registered under.
 */
#include "RegistryFixture.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QQmlContext>
#include <QTest>
#include <functional>
#include <optional>

#include "DocumentKeys.h"
#include "IGSHelper.h"
#include "SettingsController.h"
#include "documenthub/IPDFProvider.h"
#include "model/PageOperations.h"
#include "statistics/StatisticsController.h"

using namespace Kestrix::PDF;

namespace {
// Points the registry to a folder chosen by the test and claims that the document is already
// there, so copying has nothing to do.
class FixedGettingStarted : public IGSHelper {
public:
    explicit FixedGettingStarted(QString folder) : m_folder(std::move(folder)) {}
    bool IsGettingStartedAvailable() const override { return true; }
    Kestrix::ioPath GetFolderPath() const override { return m_folder.toStdString(); }
    Kestrix::ioPath GetPathToFile() const override {
        // The name is appended directly, so the folder has to end with a separator.
        return (m_folder + "Start.pdf").toStdString();
    }
    bool DoesFileExistsInDocuments() const override { return true; }
    void CopyGettingStartedToDocuments() override {}

private:
    QString m_folder;
};
}  // namespace

// The statistics controller gets the same tracker that the tests read, so events sent by the
// registry can be inspected afterwards. The engine is attached before a document is opened,
// because page models cannot be published without it. Recording starts last, which keeps signals
// of the set-up out of the log.
RegistryTest::RegistryTest() : tracker(new RecordingTracker) {
    auto statistics = std::make_shared<Statistics::StatisticsController>(tracker);
    registry = std::make_unique<ModelController>(
        WindowServices{}, std::make_shared<Settings::SettingsController>(), nullptr, nullptr,
        std::make_shared<FixedGettingStarted>(GettingStartedFolder()), statistics);
    registry->AttachToQmlEngine(&qml);
    registry->setPreviewRenderSides(162, 116);
    // Replaces the save dialog, which would otherwise wait for a user. Answers are used up in the
    // order the test queued them, and the proposed start path is kept for checking. A dialog the
    // test did not plan for fails the test and returns an empty name.
    registry->Features().saving.SetSaveFileChooser(
        [this](const QString&, const QString& start, const QString&) {
            saveDialogStarts << start;
            if (saveDialogAnswers.isEmpty()) {
                ADD_FAILURE() << "Unexpected save dialog at " << start.toStdString();
                return QString();
            }
            return saveDialogAnswers.takeFirst();
        });
    Record();
}

RegistryTest::~RegistryTest() {
    // Destroyed by hand while the other members still exist, since the callbacks above and the
    // signal recorders use the log, the dialog lists and the engine.
    registry.reset();
}

void RegistryTest::Open(const QString& path, const QString& method) {
    registry->openDocument({{"url", Url(path)}, {"method", method}});
    WaitForOpenings();
}

void RegistryTest::OpenAll(const QStringList& paths) {
    QList<QUrl> urls;
    for (const QString& path : paths) urls << Url(path);
    // All files go in one request and thus form one batch, with a single allDocumentsOpened at its
    // end.
    registry->openDocuments({{"urls", QVariant::fromValue(urls)}, {"method", "DROP"}});
    WaitForOpenings();
}

namespace {
// Runs the event loop until `done` holds, or for a minute at most; whether it holds.
bool RunEventsUntil(const std::function<bool()>& done) {
    // The condition is asked before events are processed, so a state already reached returns at
    // once. Each round handles pending events for up to 10 ms. The final call counts a condition
    // that became true in the last round, even if the minute is over.
    QElapsedTimer patience;
    patience.start();
    while (!done() && patience.elapsed() < 60000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return done();
}
}  // namespace

void RegistryTest::WaitForOpenings() {
    EXPECT_TRUE(RunEventsUntil([this] { return !registry->isOpening(); }))
        << "the openings never finished";
}

// Covers queued steps such as new documents and merges; openings have their own state and need
// WaitForOpenings.
void RegistryTest::WaitForActions() {
    EXPECT_TRUE(RunEventsUntil([this] { return !registry->Features().steps.IsBusy(); }))
        << "the registry's actions never finished";
}

// Returns the outcome instead of recording a failure, so the calling test decides what a timeout
// means.
bool RegistryTest::SavesAnswered() {
    return RunEventsUntil([this] { return !registry->IsSaving(); });
}

QUrl RegistryTest::TempCopyOfCurrent() {
    // The optional tells an answer with an empty URL apart from no answer at all, which a plain
    // QUrl could not.
    std::optional<QUrl> copy;
    registry->Features().tempDocuments.SaveCurrentDocAsTempDoc(
        [&copy](const QUrl& written) { copy = written; });
    EXPECT_TRUE(RunEventsUntil([&copy] { return copy.has_value(); }))
        << "the copy was never answered";
    return copy.value_or(QUrl());
}

QVariantMap RegistryTest::CheckMergeFile(const QString& path) {
    QVariantMap answer;
    // Connected before the request, so an answer sent at once is not lost. It is disconnected
    // before returning because the lambda writes to a local variable. Without an answer the map
    // stays empty.
    const QMetaObject::Connection taken =
        QObject::connect(registry.get(), &ModelController::mergeFileChecked,
                         [&answer](const QUrl&, const QVariantMap& check) { answer = check; });
    registry->checkMergeFile(Url(path));
    WaitForActions();
    QObject::disconnect(taken);
    return answer;
}

// Returns the files that could not be merged, each with its url and reason. The list is also empty
// if the signal never came, so tests that expect success check the log or the pages as well.
QVariantList RegistryTest::MergeFiles(const QList<QUrl>& files, const QString& tempDocPath,
                                      const QString& destMergePath) {
    QVariantList answer;
    const QMetaObject::Connection taken =
        QObject::connect(registry.get(), &ModelController::filesMerged,
                         [&answer](const QVariantList& failures) { answer = failures; });
    registry->mergeFiles(files, tempDocPath, destMergePath);
    WaitForActions();
    QObject::disconnect(taken);
    return answer;
}

QImage RegistryTest::DocumentPreview(const QString& path) {
    // Shared with the callback, so that a preview arriving after the wait was given up still has a
    // place to be written to.
    const auto answer = std::make_shared<std::optional<QImage>>();
    registry->RequestDocumentPreview(path, [answer](const QImage& image) { *answer = image; });
    EXPECT_TRUE(RunEventsUntil([&answer] { return answer->has_value(); }))
        << "no preview came for " << path.toStdString();
    return answer->value_or(QImage());
}

// Looks the model up as QML would, by its name in the root context, whereas Model asks the
// registry. A name that is not set gives a null pointer and so false.
bool RegistryTest::Published(const QString& key) const {
    const QVariant value =
        qml.rootContext()->contextProperty(PublishedModelName(key.toStdString()));
    return qobject_cast<PagesModel*>(value.value<QObject*>()) != nullptr;
}

int RegistryTest::PageCount(const QString& key) {
    const PagesModel* model = Model(key);
    // The value -1 marks a document that is not open, as distinct from an open one with 0 pages.
    return model ? model->rowCount() : -1;
}

PagesModel* RegistryTest::Model(const QString& key) {
    return qobject_cast<PagesModel*>(registry->getModel(Url(key)).value<QObject*>());
}

// Waits until no open document is changing its pages. The tabs are fetched again in each round, so
// documents opened or closed meanwhile are taken into account.
void RegistryTest::PagesSettled() {
    const auto changing = [this] {
        const std::vector<QString> keys = registry->Features().documents.GetDocumentTabs();
        return std::any_of(keys.begin(), keys.end(), [this](const QString& key) {
            const PagesModel* model = Model(key);
            return model && model->Operations().IsChangingPages();
        });
    };
    EXPECT_TRUE(QTest::qWaitFor([&] { return !changing(); }, 20000));
}

QList<int> RegistryTest::PageWidths(const QString& key) {
    QList<int> widths;
    // Page changes may still be under way after a command returns; reading earlier could give the
    // old pages.
    PagesSettled();
    const PagesModel* model = Model(key);
    if (!model) return widths;
    // Widths come from the engine's document and not from the page model, so they show what the
    // pages really are. Each get() blocks until the engine has answered. Fractions are rounded,
    // for example 595.28 to 595.
    const auto engine = registry->Features().engine;
    const int pages = engine->GetPageCount(model->GetDocumentId());
    for (int page = 0; page < pages; ++page) {
        const auto info = engine->GetPageInfo(model->GetDocumentId(), page).get();
        widths << qRound(info.size.width);
    }
    return widths;
}

std::vector<RecordingTracker::Event> RegistryTest::FileOpenedEvents() const {
    std::vector<RecordingTracker::Event> opened;
    for (const auto& event : tracker->events)
        if (event.name == "FILE_OPENED") opened.push_back(event);
    return opened;
}

// Connected in the constructor, so these recorders run before slots that a test adds to the same
// signal, and the line is in the log before such a slot reacts.
void RegistryTest::Record() {
    ModelController* r = registry.get();
    // Makes one recorder for each signal that carries a URL. Local files are logged as plain
    // paths, which tests can compare with Path(); other addresses are logged whole, since their
    // local path would be empty.
    const auto url = [this](const char* name) {
        return [this, name](const QUrl& u) {
            log << QString(name) + " " + (u.isLocalFile() ? u.toLocalFile() : u.toString());
        };
    };
    QObject::connect(r, &ModelController::documentOpened, url("documentOpened"));
    QObject::connect(r, &ModelController::passwordRequested, url("passwordRequested"));
    QObject::connect(r, &ModelController::tabSwitchRequested, url("tabSwitchRequested"));
    QObject::connect(r, &ModelController::addToRecent, url("addToRecent"));
    QObject::connect(r, &ModelController::removeRecent, url("removeRecent"));
    QObject::connect(r, &ModelController::appendError, url("appendError"));
    QObject::connect(r, &ModelController::documentOpenFailed,
                     [this](const QUrl& u, const QString& text) {
                         log << "documentOpenFailed " +
                                    (u.isLocalFile() ? u.toLocalFile() : u.toString()) + " " + text;
                     });
    QObject::connect(
        r, &ModelController::fileExistsError, [this](const QString& text, const QUrl& u, int idx) {
            log << QString("fileExistsError %1 %2 %3").arg(text, u.toLocalFile()).arg(idx);
        });
    QObject::connect(r, &ModelController::errorDialogRequested,
                     [this](const QString& text) { log << "errorDialogRequested " + text; });
    QObject::connect(r, &ModelController::TrackError, [this](Statistics::ErrorType error) {
        // Logged as the number of the enumerator, so reordering ErrorType would change the lines
        // that tests expect.
        log << "TrackError " + QString::number(static_cast<int>(error));
    });
    QObject::connect(r, &ModelController::allDocumentsOpened,
                     [this] { log << "allDocumentsOpened"; });
    QObject::connect(r, &ModelController::fitToWidth, [this] { log << "fitToWidth"; });
    // The first number is the index of the first selected page and the second the number of pages,
    // not the last index.
    QObject::connect(r, &ModelController::selectChanged, [this](int from, int count) {
        log << QString("selectChanged %1 %2").arg(from).arg(count);
    });
    QObject::connect(r, &ModelController::switchToFSP, [this] { log << "switchToFSP"; });
    QObject::connect(r, &ModelController::createNewFileError,
                     [this] { log << "createNewFileError"; });
    QObject::connect(r, &ModelController::slideShowClosed, [this] { log << "slideShowClosed"; });
    QObject::connect(r, &ModelController::imageDialogRequestedForSigning,
                     [this] { log << "imageDialogRequestedForSigning"; });
    QObject::connect(r, &ModelController::signatureAdded, [this](int page, int id) {
        log << QString("signatureAdded %1 %2").arg(page).arg(id);
    });
    QObject::connect(r, &ModelController::TrackOpenGettingStarted,
                     [this] { log << "TrackOpenGettingStarted"; });
    QObject::connect(r, &ModelController::refreshTabRequest, url("refreshTabRequest"));
    QObject::connect(r, &ModelController::closeTabRequest, url("closeTabRequest"));
    QObject::connect(r, &ModelController::signaturesWouldBreak, url("signaturesWouldBreak"));
    QObject::connect(r, &ModelController::documentRenamed,
                     [this](const QUrl& from, const QUrl& to) {
                         log << "documentRenamed " + from.toLocalFile() + " " + to.toLocalFile();
                     });
    QObject::connect(r, &ModelController::quitProgramRequest,
                     [this] { log << "quitProgramRequest"; });
    // The save type is logged as a number too, followed by the result as a word.
    QObject::connect(r, &ModelController::TrackDocumentSaved,
                     [this](Statistics::SaveType type, bool ok) {
                         log << QString("TrackDocumentSaved %1 %2")
                                    .arg(static_cast<int>(type))
                                    .arg(ok ? "true" : "false");
                     });
    QObject::connect(r, &ModelController::printError, [this] { log << "printError"; });
    QObject::connect(r, &ModelController::TrackPrint, [this](bool allPages, const QString& from) {
        log << QString("TrackPrint %1 %2").arg(allPages ? "true" : "false", from);
    });
}
