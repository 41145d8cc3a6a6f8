#pragma once

#include <kestrix/ResourceHelper.h>

#include <QImage>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QQmlApplicationEngine>
#include <QSizeF>
#include <QTimer>
#include <QUrl>
#include <QVariant>
#include <QVariantMap>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "PagesClipboard.h"
#include "TempCopies.h"
#include "WindowServices.h"
#include "jobthreads/GuiRelay.h"
#include "model/FileToAdd.h"
#include "model/SerialSteps.h"
#include "statistics/StatisticsTypes.h"

namespace Kestrix::PDF {

class IPDFProvider;
class PagesModel;
class IGSHelper;
namespace Settings {
class SettingsController;
}
namespace Statistics {
class StatisticsController;
class FileOpenedStatController;
}  // namespace Statistics
namespace Convertation {
class ConverterController;
class ConvertationStatisticsController;
}  // namespace Convertation
namespace Presentation {
class PresentationController;
}
namespace UI {
class SignatureDialog;
}

// The registry of open documents and the one object through which the user interface opens,
// switches and closes them. Each open document has one page model, keyed by its local path and
// published to QML as "pagesModel_<path>". Lives and works on the GUI thread only.
class ModelController : public QObject {
    Q_OBJECT
public:
    // More than this many documents are never open at once.
    static constexpr int kMaxOpenDocuments = 20;
    // The thumbnail sides the window sets at start, for documents opened before it does.
    static constexpr int kDefaultBiggerSide = 162;
    static constexpr int kDefaultSmallerSide = 116;

    ModelController(WindowServices windows, std::shared_ptr<Settings::SettingsController> settings,
                    std::shared_ptr<Convertation::ConvertationStatisticsController> convertStats,
                    std::shared_ptr<ResourceHelper> resources,
                    std::shared_ptr<IGSHelper> gettingStarted,
                    std::shared_ptr<Statistics::StatisticsController> statistics,
                    QObject* parent = nullptr);
    ~ModelController() override;

    void AttachToQmlEngine(QQmlApplicationEngine* engine);

    // Services for the application shell.
    std::vector<QString> GetDocumentTabs() const;
    void SetDocumentTabs(const std::vector<QString>& paths);
    void SetCurrentDoc(QString path);
    void CreateRecentEntry(QString path);
    // Renders the first page of the document at path (open or not) for a preview on the engine's
    // worker; `done` gets the image on the GUI thread, a null one when there is none.
    void RequestDocumentPreview(const QString& path, std::function<void(const QImage&)> done);
    bool IsGettingStarted(const QString& path) const;

    std::shared_ptr<IPDFProvider> GetEngine() const { return m_engine; }
    // Openings asked for are on their way: the engine opens files without the GUI thread
    // waiting, one after the other in the order asked.
    bool IsOpening() const { return !m_openings.empty() || m_openingAtEngine; }
    // The window starts on the document a start-up opening brings instead of a start page.
    Q_INVOKABLE bool isOpening() const { return IsOpening(); }
    // New and merged documents, checks of files to merge, and copies and pastes of pages asked
    // for are on their way: each waits for the engine without the GUI thread
    // waiting, one after the other in the order asked.
    bool IsWorking() const { return m_steps.IsBusy(); }

    Q_INVOKABLE void openDocuments(QVariantMap infoOpening);
    Q_INVOKABLE void openDocument(QVariantMap infoOpening);
    Q_INVOKABLE void openDocumentWithPassword(QVariantMap infoOpening);
    Q_INVOKABLE QVariant getModel(QUrl doc);
    Q_INVOKABLE void switchTab(QUrl filePath);
    Q_INVOKABLE void closeModel(QUrl filePath);
    Q_INVOKABLE void tabOpenFailed(QUrl filePath);
    Q_INVOKABLE void unsupportedFileOpenRequested();
    Q_INVOKABLE QUrl getDefaultDocumentsFolder() const;
    Q_INVOKABLE bool isGettingStarted() const;
    Q_INVOKABLE void setPreviewRenderSides(int biggerSide, int smallerSide);

    // ---- New, merged and appended documents; page clipboard; presentation and signatures ----
    // Makes the drawn-signature dialog for one request in place of the one the windows make; the
    // registry runs it and disposes of it.
    using SignatureDialogFactory = decltype(WindowServices::signatureDialog);

    Q_INVOKABLE void createNewDocument();
    // Checks a file as the merge window adds it, asking for the password of a protected one
    // (kept for the merge); mergeFileChecked tells the outcome.
    Q_INVOKABLE void checkMergeFile(QUrl file);
    // Forgets the passwords the checks of the merge window kept; checks still under way answer
    // nothing.
    Q_INVOKABLE void forgetCheckedFiles();
    // Opens a new document with the pages of every file that can be added; filesMerged tells
    // the files left out. The temporary copy is deleted only when every file was merged, as the
    // merge window keeps its list otherwise.
    Q_INVOKABLE void mergeFiles(QList<QUrl> filesList, QString tempDocPath, QString destMergePath);
    Q_INVOKABLE void appendFiles(QVariantMap infoOpening);
    Q_INVOKABLE void copyPages(QVariantList pageIndexes);
    Q_INVOKABLE void pastePages(int index);
    Q_INVOKABLE void enterPreviewMode();
    Q_INVOKABLE void requestAddSignature(int pageIndex, double imageCenterPositionX,
                                         double imageCenterPositionY);

    Presentation::PresentationController& GetPresentationController() const {
        return *m_presentation;
    }
    void SetSignatureDialogFactory(SignatureDialogFactory factory);
    // ---- end of new, merged and appended documents ----
    // ---- Saving ------------------------------------------------------------------------------
    // Asks the user for a file to write: (caption, start path, filter) -> the chosen path, or an
    // empty string when cancelled. The standard save dialog unless replaced (tests answer here).
    using SaveFileChooser = std::function<QString(const QString& caption, const QString& startPath,
                                                  const QString& filter)>;
    void SetSaveFileChooser(SaveFileChooser chooser);
    // How files added to documents are unlocked: the native password dialog unless replaced
    // (tests answer here).
    void SetAskPassword(AskPassword ask);
    // Whether a path names a copy made by saveCurrentDocAsTempDoc that is still there.
    bool IsOwnTempCopy(const QString& localPath) const;

    Q_INVOKABLE void saveCurrentDocument(bool closeTab = false, bool closeProgram = false);
    Q_INVOKABLE void saveDocument(QUrl doc, bool closeTab = false, bool closeProgram = false);
    Q_INVOKABLE void saveAll(bool closeProgram = false);
    Q_INVOKABLE void save(QList<QUrl> docUrls);
    Q_INVOKABLE void onSaveAs(QUrl path, bool closeTab = false, bool closeProgram = false);
    Q_INVOKABLE QUrl saveCurrentDocAsTempDoc();
    // Deletes a copy made by saveCurrentDocAsTempDoc; any other file is left alone.
    Q_INVOKABLE bool removeTempDoc(QUrl copy);
    Q_INVOKABLE QUrl getCurrentDocumentPath() const;
    Q_INVOKABLE QUrl getFilePathFromSaveDialog(QUrl dir);
    // The user agreed after signaturesWouldBreak: the save that was refused runs again, allowed
    // to invalidate the signatures of the documents it named.
    Q_INVOKABLE void saveBreakingSignatures();

    // ---- Operations forwarded to the current document -------------------------------------
    Q_INVOKABLE void printDocument(QString source);
    Q_INVOKABLE void addBlankPage(int dstIndex);
    Q_INVOKABLE void movePages(QVariantList pageIndexes, int dstIndex);
    Q_INVOKABLE void savePages(QVariantList pageIndexes, QUrl url);
    Q_INVOKABLE void savePagesToImages(QVariantList pageIndexes, QUrl url, bool override = false);
    Q_INVOKABLE void rotatePages(QVariantList pageIndexes, bool clockwise);
    Q_INVOKABLE void reversePages(QVariantList pageIndexes);
    Q_INVOKABLE void deletePages(QVariantList pageIndexes);
    Q_INVOKABLE void removeEmptyTextObjects();
    // Draws page `index` of the current document at the size; pageCustomImageReady brings it.
    Q_INVOKABLE void requestPageCustomImage(int index, QSizeF requiredSize);
    Q_INVOKABLE bool isFileChanged(QUrl filePath);
    Q_INVOKABLE bool isClipboardEmpty() const;

public slots:
    // Zooms the document (the current one when empty): every tab zooms its own document, also
    // while another tab is becoming current.
    void ChangeContentZoomRequested(int percent, const QUrl& document = QUrl());

signals:
    void documentOpened(QUrl filePath);
    void documentOpenFailed(QUrl filePath, QString description);
    void passwordRequested(QUrl filePath);
    // The password typed for the document did not open it; passwordRequested follows.
    void passwordRejected(QUrl filePath);
    void tabSwitchRequested(QUrl filePath);
    void addToRecent(QUrl filePath);
    void removeRecent(QUrl filePath);
    void selectChanged(int fromIndex, int pagesCount);
    // The answer of requestPageCustomImage; a null image when the page could not be drawn.
    void pageCustomImageReady(int index, QImage image);
    void errorDialogRequested(QString text);
    void fileExistsError(QString text, QUrl filePath, int idx);
    void allDocumentsOpened();
    void appendError(QUrl filePath);
    void printError();
    void fitToWidth();
    void TrackOpenGettingStarted();
    void TrackError(Statistics::ErrorType error);
    void TrackDocumentSaved(Statistics::SaveType type, bool success);
    void TrackPrint(bool allPages, QString source);

    // ---- New, merged and appended documents; page clipboard; presentation and signatures ----
    void switchToFSP();
    void createNewFileError();
    // The outcome of checkMergeFile: {"status": 0 accepted, 2 refused with a "reason",
    // 3 password declined}.
    void mergeFileChecked(QUrl file, QVariantMap check);
    // The end of mergeFiles: the files left out, each as {"url", "reason"}.
    void filesMerged(QVariantList failures);
    void slideShowClosed();
    void signatureAdded(int pageIndex, int signatureId);
    void imageDialogRequestedForSigning();
    // Carries a signature request to a later turn of the event loop.
    void AddSignatureInternal(int pageIndex, double imageCenterPositionX,
                              double imageCenterPositionY);
    // ---- end of new, merged and appended documents ----
    // ---- Saving ------------------------------------------------------------------------------
    // The current document was saved under a new path: its tab takes that title.
    void refreshTabRequest(QUrl newPath);
    // A document was saved under a new path, current or not: the tab titled oldPath follows.
    void documentRenamed(QUrl oldPath, QUrl newPath);
    void closeTabRequest(QUrl newPath);
    void quitProgramRequest();
    // A save was refused because it would invalidate the digital signatures of doc (and maybe
    // of other documents the same request saves); the user may agree (saveBreakingSignatures).
    void signaturesWouldBreak(QUrl doc);

private slots:
    // Relays of the page models' error and selection signals.
    void onUnknownError();
    void onEditRefused(const QString& reason);
    void onFileExistsError(QString filePath, QUrl url, int idx);
    void onAppendError(QString filePath);
    void onUnsupportedFormatError(QString filePath, QString description);
    void onFileSaveError();
    void onFileChangedOnDiskError(bool savingOver);
    void onDiskFullError();
    void onSignaturesWouldBreak();
    void onSlideShowClosed(int pageIndex);
    void onAddSignatureRequested(int pageIndex, double imageCenterPositionX,
                                 double imageCenterPositionY);

private:
    using DocumentTable = std::unordered_map<std::string, std::unique_ptr<PagesModel>>;

    // ---- The opening road (OpeningRoad.cpp) ----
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
    // Registers a page model for an opened engine document; null (and the document closed
    // again) when no QML engine is attached or the key is taken already.
    PagesModel* AddNewModel(std::int64_t id, const std::string& path);
    void ConnectRelays(PagesModel* model);
    void RemoveModel(const std::string& key);
    // Once the models and views of closed or hidden tabs are gone, and the images of hidden
    // documents, what they held goes back to the system.
    void ReleaseFreedMemory();
    PagesModel* FindModel(const std::string& key) const;
    // Only the current document keeps page images: the one left lets them go.
    void SetCurrentPath(const std::string& key);
    const std::string* FindOpenKey(const std::string& path) const;
    // Whether key is open for something else than the picture at imageLocalPath.
    bool IsKeyOfAnotherDocument(const std::string& key, const QString& imageLocalPath) const;
    void PublishModel(const std::string& key, PagesModel* model);
    void ReportLimitIfReached();
    void TrackOpening(const QVariantMap& result);
    void CloseEngineDocument(std::int64_t id);

    // ---- New, merged and appended documents ----
    void ConnectHandOffs();
    // Whether a new or merged document may take the key: no open document and no file has it.
    bool IsKeyTaken(const QString& key) const;
    // Tells the user when no more documents may open; whether it did.
    bool RefuseNewDocumentAtLimit();
    void StartNewDocument(SerialSteps::Done done);
    void FinishNewDocument(std::int64_t id, const QString& key, std::uint64_t number);
    // ---- Merging (Merging.cpp) ----
    struct MergeRun;
    void StartMerge(const QList<QUrl>& files, const QString& tempDocPath,
                    const QString& destMergePath, SerialSteps::Done done);
    void AddNextMergedFile(const std::shared_ptr<MergeRun>& run);
    // Shows the merged document when it has pages, and tells the files left out.
    void FinishMerge(const std::shared_ptr<MergeRun>& run, bool created);
    // ---- Page clipboard ----
    void CopyPages(const std::string& key, const std::vector<std::uint32_t>& pages,
                   SerialSteps::Done done);
    void PastePages(const std::string& key, int index);
    // ---- Previews ----
    void RenderPreview(std::int64_t id, bool openedHere, std::function<void(const QImage&)> done);
    // ---- Saving ------------------------------------------------------------------------------
    enum class SaveAsResult { Saved, Cancelled, Failed };
    void SaveEntryAsAndFinish(const std::string& key, QUrl path, bool closeTab, bool closeProgram);
    // Saves the document under key to newLocal and, on success, moves its entry there.
    SaveAsResult SaveEntryAs(const std::string& key, const QString& newLocal);
    void MoveEntry(std::string from, std::string to);
    QString AskSavePath(const std::string& startKey);
    void FinishSave(const std::string& key, bool ok, bool closeTab, bool closeProgram);
    // Runs a save request of the user interface; a refusal to break signatures during it can
    // repeat it.
    void RunSaveRequest(std::function<void()> request);
    PagesModel* ModelChangingPages() const;
    void SaveAll(bool closeProgram);
    std::string KeyOf(const PagesModel* model) const;

    // ---- Operations forwarded to the current document -------------------------------------
    // The current document's page model, or null with a log line naming the caller.
    PagesModel* CurrentModel(const char* caller) const;

    std::shared_ptr<Settings::SettingsController> m_settings;
    std::shared_ptr<IPDFProvider> m_engine;
    Convertation::ConverterController* m_converter = nullptr;
    std::unique_ptr<Presentation::PresentationController> m_presentation;
    std::shared_ptr<IGSHelper> m_gettingStarted;
    DocumentTable m_documents;
    // The picture each open image document was made from, by key.
    std::unordered_map<std::string, std::string> m_imageSources;
    std::string m_currentPath;
    QPointer<QQmlApplicationEngine> m_qmlEngine;
    std::function<QWidget*()> m_dialogParent;
    std::shared_ptr<Statistics::FileOpenedStatController> m_fileOpenedStats;
    int m_biggerSide = -1;
    int m_smallerSide = -1;
    bool m_limitReached = false;
    std::deque<OpeningStep> m_openings;
    bool m_openingAtEngine = false;
    // Brings the engine's answers back to this object; detached when it goes.
    OwnedRelay m_relay{this};
    QTimer m_freedMemoryRelease;

    // ---- New, merged and appended documents ----
    std::uint64_t m_newFileCounter = 0;
    SignatureDialogFactory m_signatureDialogFactory;
    AskPassword m_askPassword;
    // The passwords that opened the merge window's files when they were added, by local path.
    std::map<QString, std::string> m_checkedPasswords;
    // Counts forgetCheckedFiles; a merge check whose number has passed answers nothing.
    std::uint64_t m_mergeChecks = 0;
    // Declared after the document table so that it goes first.
    PagesClipboard m_pagesClipboard{m_engine, m_relay};
    // The actions of this registry that wait for the engine, in the order asked.
    SerialSteps m_steps;
    SaveFileChooser m_chooseSaveFile;
    TempCopies m_tempCopies;
    // The save request running now, and the one refused for breaking signatures with the
    // documents it would break.
    std::function<void()> m_runningSave;
    std::function<void()> m_refusedSave;
    std::vector<QPointer<PagesModel>> m_signedDocuments;
};

}  // namespace Kestrix::PDF
