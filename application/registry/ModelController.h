#pragma once

#include <kestrix/ResourceHelper.h>

#include <QImage>
#include <QJSValue>
#include <QList>
#include <QObject>
#include <QQmlApplicationEngine>
#include <QSizeF>
#include <QUrl>
#include <QVariant>
#include <QVariantMap>
#include <functional>
#include <memory>

#include "RegistryFeatures.h"
#include "WindowServices.h"
#include "statistics/StatisticsTypes.h"

namespace Kestrix::PDF {

class IGSHelper;
namespace Settings {
class SettingsController;
}
namespace Statistics {
class StatisticsController;
}  // namespace Statistics
namespace Convertation {
class ConverterController;
class ConvertationStatisticsController;
}  // namespace Convertation

// The registry of open documents and the one object through which the user interface opens,
// switches and closes them. Each open document has one page model, keyed by its local path and
// published to QML as "pagesModel_<path>". The work is done by the feature classes in
// RegistryFeatures; this is their face for QML and the application shell. Lives and works on
// the GUI thread only.
class ModelController : public QObject {
    Q_OBJECT
    // A save request runs or waits: the save commands wait for it.
    Q_PROPERTY(bool saving READ IsSaving NOTIFY savingChanged)
public:
    static constexpr int kMaxOpenDocuments = DocumentTable::kMaxOpenDocuments;
    static constexpr int kDefaultBiggerSide = DocumentTable::kDefaultBiggerSide;
    static constexpr int kDefaultSmallerSide = DocumentTable::kDefaultSmallerSide;
    using SignatureDialogFactory = HandOffs::SignatureDialogFactory;
    using SaveFileChooser = SaveCoordinator::SaveFileChooser;

    ModelController(WindowServices windows, std::shared_ptr<Settings::SettingsController> settings,
                    std::shared_ptr<Convertation::ConvertationStatisticsController> convertStats,
                    std::shared_ptr<ResourceHelper> resources,
                    std::shared_ptr<IGSHelper> gettingStarted,
                    std::shared_ptr<Statistics::StatisticsController> statistics,
                    QObject* parent = nullptr);

    void AttachToQmlEngine(QQmlApplicationEngine* engine);
    // The feature classes, for the shell's and the tests' calls that QML does not make.
    RegistryFeatures& Features() { return m_features; }

    // Services for the application shell.
    void CreateRecentEntry(QString path);
    bool IsSaving() const { return m_features.saving.IsSaving(); }
    // Renders the first page of the document at path (open or not) for a preview on the engine's
    // worker; `done` gets the image on the GUI thread, a null one when there is none.
    void RequestDocumentPreview(const QString& path, std::function<void(const QImage&)> done);

    // The window starts on the document a start-up opening brings instead of a start page:
    // openings asked for are on their way.
    Q_INVOKABLE bool isOpening() const { return m_features.openings.IsOpening(); }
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

    // ---- Saving ------------------------------------------------------------------------------
    Q_INVOKABLE void saveCurrentDocument(bool closeTab = false, bool closeProgram = false);
    Q_INVOKABLE void saveDocument(QUrl doc, bool closeTab = false, bool closeProgram = false);
    Q_INVOKABLE void saveAll(bool closeProgram = false);
    Q_INVOKABLE void save(QList<QUrl> docUrls);
    Q_INVOKABLE void onSaveAs(QUrl path, bool closeTab = false, bool closeProgram = false);
    // Writes a copy of the current document and calls then(url) once it is written, with an
    // empty url when it was not.
    Q_INVOKABLE void saveCurrentDocAsTempDoc(QJSValue then);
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
    void savingChanged();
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

private:
    RegistryFeatures m_features;
    Convertation::ConverterController* m_converter = nullptr;
};

}  // namespace Kestrix::PDF
