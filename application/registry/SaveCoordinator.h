#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "statistics/StatisticsTypes.h"

class QWidget;

namespace Kestrix::PDF {

class DocumentTable;
class PagesModel;

// Saving open documents: in place, under a new path with the entry moved to it, all at once,
// and the requests to close a tab or end the program once saving succeeded. A save refused for
// breaking digital signatures can run again once the user agrees. GUI thread only.
class SaveCoordinator : public QObject {
    Q_OBJECT
public:
    // Asks the user for a file to write: (caption, start path, filter) -> the chosen path, or an
    // empty string when cancelled. The standard save dialog unless replaced (tests answer here).
    using SaveFileChooser = std::function<QString(const QString& caption, const QString& startPath,
                                                  const QString& filter)>;

    SaveCoordinator(DocumentTable& documents, std::function<QWidget*()> dialogParent);

    void SetSaveFileChooser(SaveFileChooser chooser);
    QUrl CurrentDocumentPath() const;
    QUrl FilePathFromSaveDialog(QUrl dir);

    // The requests return at once; each runs once the one before it has been answered.
    void SaveDocument(QUrl doc, bool closeTab, bool closeProgram);
    void SaveAll(bool closeProgram);
    void Save(QList<QUrl> docUrls);
    void SaveAs(QUrl path, bool closeTab, bool closeProgram);
    // The user agreed after signaturesWouldBreak: the save that was refused runs again, allowed
    // to invalidate the signatures of the documents it named.
    void SaveBreakingSignatures();
    // A page model refused to save: the save would invalidate its signatures.
    void OnSignaturesWouldBreak(QObject* pageModel);
    // A save request runs or waits to run.
    bool IsSaving() const { return m_running || !m_waiting.empty(); }

signals:
    void closeTabRequest(QUrl newPath);
    void quitProgramRequest();
    // A save was refused because it would invalidate the digital signatures of doc (and maybe
    // of other documents the same request saves).
    void signaturesWouldBreak(QUrl doc);
    void errorDialogRequested(QString text);
    void TrackDocumentSaved(Statistics::SaveType type, bool success);
    void savingChanged();

private:
    using Finished = std::function<void()>;
    using Request = std::function<void(Finished)>;
    enum class SaveAsResult { Saved, Cancelled, Failed };
    using SaveAsAnswer = std::function<void(SaveAsResult)>;
    struct SaveAllRun;

    void SaveDocumentNow(const QUrl& doc, bool closeTab, bool closeProgram, Finished finished);
    void SaveEntryAsAndFinish(const std::string& key, QUrl path, bool closeTab, bool closeProgram,
                              Finished finished);
    // Saves the document under key to newLocal and, on success, moves its entry there.
    void SaveEntryAs(const std::string& key, const QString& newLocal, SaveAsAnswer answer);
    QString AskSavePath(const std::string& startKey);
    void FinishSave(const std::string& key, bool ok, bool closeTab, bool closeProgram);
    // Queues a save request of the user interface; a refusal to break signatures during it can
    // repeat it.
    void RunSaveRequest(Request request);
    void StartNextRequest();
    void RunRequestNow(Request request);
    void RequestFinished(Request request);
    void SaveNextOfAll(const std::shared_ptr<SaveAllRun>& run);

    DocumentTable& m_documents;
    std::function<QWidget*()> m_dialogParent;
    SaveFileChooser m_chooseSaveFile;
    // The save requests waiting for the running one, and the one refused for breaking
    // signatures with the documents it would break.
    std::deque<Request> m_waiting;
    bool m_running = false;
    Request m_refusedSave;
    std::vector<QPointer<PagesModel>> m_signedDocuments;
};

}  // namespace Kestrix::PDF
