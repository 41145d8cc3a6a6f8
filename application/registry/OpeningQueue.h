#pragma once

#include <QObject>
#include <QString>
#include <QUrl>
#include <QVariantMap>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <vector>

#include "statistics/StatisticsTypes.h"

namespace Kestrix::PDF {

class DocumentTable;
class GuiRelay;
class IGSHelper;
class IPDFProvider;
namespace Statistics {
class FileOpenedStatController;
}

// The openings asked for, from the user interface's opening map to a published page model,
// with the password, limit and already-open cases. The engine opens files without the GUI
// thread waiting, one after the other in the order asked. GUI thread only.
class OpeningQueue : public QObject {
    Q_OBJECT
public:
    OpeningQueue(std::shared_ptr<IPDFProvider> engine, std::shared_ptr<GuiRelay> relay,
                 DocumentTable& documents,
                 std::shared_ptr<Statistics::FileOpenedStatController> fileOpenedStats,
                 std::shared_ptr<IGSHelper> gettingStarted);

    void OpenDocuments(QVariantMap infoOpening);
    void OpenDocument(QVariantMap infoOpening);
    void OpenDocumentWithPassword(QVariantMap infoOpening);
    // Reopens the tabs of the last run; one that cannot be reopened is skipped without a word.
    void SetDocumentTabs(const std::vector<QString>& paths);
    // Brings the document forward once the tabs asked for before have opened.
    void SetCurrentDoc(QString path);
    // Openings asked for are on their way.
    bool IsOpening() const { return !m_openings.empty() || m_openingAtEngine; }

signals:
    void documentOpened(QUrl filePath);
    void documentOpenFailed(QUrl filePath, QString description);
    void passwordRequested(QUrl filePath);
    void passwordRejected(QUrl filePath);
    void tabSwitchRequested(QUrl filePath);
    void addToRecent(QUrl filePath);
    void removeRecent(QUrl filePath);
    void errorDialogRequested(QString text);
    void allDocumentsOpened();
    void fitToWidth();
    void TrackOpenGettingStarted();
    void TrackError(Statistics::ErrorType error);

private:
    // One step of the openings asked for, taken in order.
    struct OpeningStep {
        enum Kind {
            FileOfBatch,   // a file of openDocuments: reported to statistics
            BatchEnd,      // after the files of one openDocuments
            PasswordFile,  // openDocumentWithPassword
            RestoredFile,  // a tab of the last run: failures pass silently
            CurrentTab,    // SetCurrentDoc after the tabs before it are open
        };
        Kind kind;
        QVariantMap map;
    };
    void QueueOpening(OpeningStep step);
    // Takes the queued steps until one waits for the engine.
    void ContinueOpenings();
    // The single-document road up to the engine; false when the step ended before it.
    bool StartOpening(const OpeningStep& step);
    // What the engine answered to an opening.
    struct EngineOpening {
        std::int64_t documentId = -1;
        bool passwordRequired = false;
    };
    // The rest of the road once the engine answered (nothing when it failed): the map, with
    // "documentId" and "openedTabs" added when a document was registered.
    QVariantMap FinishOpening(QVariantMap infoOpening, const std::optional<EngineOpening>& opened);
    // FinishOpening for the step: a restored tab silently, but for its documentOpened.
    QVariantMap FinishStep(const OpeningStep& step, const std::optional<EngineOpening>& opened);
    void EndOpeningStep(const OpeningStep& step, const QVariantMap& result);
    void ReportLimitIfReached();
    void TrackOpening(const QVariantMap& result);

    std::shared_ptr<IPDFProvider> m_engine;
    std::shared_ptr<GuiRelay> m_relay;
    DocumentTable& m_documents;
    std::shared_ptr<Statistics::FileOpenedStatController> m_fileOpenedStats;
    std::shared_ptr<IGSHelper> m_gettingStarted;
    std::deque<OpeningStep> m_openings;
    bool m_openingAtEngine = false;
    bool m_limitReached = false;
};

}  // namespace Kestrix::PDF
