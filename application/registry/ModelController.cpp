/*
 * Turns calls from QML and the application shell into calls on the feature objects held in
 * m_features, and repeats the signals of those objects as its own. Requests go down through thin
 * methods, and many results come back later through the connections made in the constructor. What
 * is decided here is small: file URLs become the local paths that key the document table, and
 * closing a document may add it to the recent list. AttachToQmlEngine must run before QML can find
 * the object under its context name.
 */
#include "ModelController.h"

#include <glog/logging.h>

#include <QQmlContext>

#include "ConverterController.h"
#include "DocumentKeys.h"
#include "GettingStartedPath.h"
#include "model/PagesModel.h"
#include "model/QmlCallback.h"

namespace Kestrix::PDF {

// m_features is declared before m_converter and so is built first; the converter takes the engine
// from it, and swapping the two members would read an engine not yet constructed.
ModelController::ModelController(
    WindowServices windows, std::shared_ptr<Settings::SettingsController> settings,
    std::shared_ptr<Convertation::ConvertationStatisticsController> convertStats,
    std::shared_ptr<ResourceHelper> /*resources*/, std::shared_ptr<IGSHelper> gettingStarted,
    std::shared_ptr<Statistics::StatisticsController> statistics, QObject* parent)
    : QObject(parent),
      m_features(this, std::move(windows), std::move(settings), std::move(gettingStarted),
                 statistics),
      m_converter(
          new Convertation::ConverterController(m_features.engine, std::move(convertStats), this)) {
    // The features' signals are this object's, for QML and the shell.
    auto& f = m_features;
    // Each connection joins a signal to a signal, so no slot of this class runs in between. A new
    // feature signal meant for QML needs a signal declared in this class and a line here; without
    // the line it is emitted but never reaches QML. Several features may feed one signal:
    // errorDialogRequested comes from the page model relays, the openings, the new documents and
    // the saving, and its receivers cannot tell which.
    connect(&f.pageModelRelays, &PageModelRelays::errorDialogRequested, this,
            &ModelController::errorDialogRequested);
    connect(&f.pageModelRelays, &PageModelRelays::fileExistsError, this,
            &ModelController::fileExistsError);
    connect(&f.pageModelRelays, &PageModelRelays::documentOpenFailed, this,
            &ModelController::documentOpenFailed);
    connect(&f.pageModelRelays, &PageModelRelays::selectChanged, this,
            &ModelController::selectChanged);
    connect(&f.pageModelRelays, &PageModelRelays::appendError, this, &ModelController::appendError);
    connect(&f.pageModelRelays, &PageModelRelays::printError, this, &ModelController::printError);
    connect(&f.pageModelRelays, &PageModelRelays::TrackError, this, &ModelController::TrackError);

    connect(&f.documents, &DocumentTable::documentRenamed, this, &ModelController::documentRenamed);
    connect(&f.documents, &DocumentTable::refreshTabRequest, this,
            &ModelController::refreshTabRequest);

    // documentOpened has three sources: this queue, a newly created document and a merge. A
    // receiver therefore handles all three alike, with only the URL to go by.
    connect(&f.openings, &OpeningQueue::documentOpened, this, &ModelController::documentOpened);
    connect(&f.openings, &OpeningQueue::documentOpenFailed, this,
            &ModelController::documentOpenFailed);
    connect(&f.openings, &OpeningQueue::passwordRequested, this,
            &ModelController::passwordRequested);
    connect(&f.openings, &OpeningQueue::passwordRejected, this, &ModelController::passwordRejected);
    connect(&f.openings, &OpeningQueue::tabSwitchRequested, this,
            &ModelController::tabSwitchRequested);
    connect(&f.openings, &OpeningQueue::addToRecent, this, &ModelController::addToRecent);
    connect(&f.openings, &OpeningQueue::removeRecent, this, &ModelController::removeRecent);
    connect(&f.openings, &OpeningQueue::errorDialogRequested, this,
            &ModelController::errorDialogRequested);
    connect(&f.openings, &OpeningQueue::allDocumentsOpened, this,
            &ModelController::allDocumentsOpened);
    connect(&f.openings, &OpeningQueue::fitToWidth, this, &ModelController::fitToWidth);
    connect(&f.openings, &OpeningQueue::TrackOpenGettingStarted, this,
            &ModelController::TrackOpenGettingStarted);
    connect(&f.openings, &OpeningQueue::TrackError, this, &ModelController::TrackError);

    // Pasting, merging, the page model relays and the current-document commands all report a page
    // selection through the same selectChanged.
    connect(&f.pageClipboard, &PageCopyPaste::selectChanged, this, &ModelController::selectChanged);

    connect(&f.newDocuments, &NewDocuments::documentOpened, this, &ModelController::documentOpened);
    connect(&f.newDocuments, &NewDocuments::createNewFileError, this,
            &ModelController::createNewFileError);
    connect(&f.newDocuments, &NewDocuments::errorDialogRequested, this,
            &ModelController::errorDialogRequested);

    connect(&f.merge, &DocumentMerge::mergeFileChecked, this, &ModelController::mergeFileChecked);
    connect(&f.merge, &DocumentMerge::filesMerged, this, &ModelController::filesMerged);
    connect(&f.merge, &DocumentMerge::documentOpened, this, &ModelController::documentOpened);
    connect(&f.merge, &DocumentMerge::selectChanged, this, &ModelController::selectChanged);
    connect(&f.merge, &DocumentMerge::switchToFSP, this, &ModelController::switchToFSP);

    // These two relays only pass the request on and remove no model themselves; in this class,
    // documents leave the table through closeModel and tabOpenFailed.
    connect(&f.saving, &SaveCoordinator::closeTabRequest, this, &ModelController::closeTabRequest);
    connect(&f.saving, &SaveCoordinator::quitProgramRequest, this,
            &ModelController::quitProgramRequest);
    connect(&f.saving, &SaveCoordinator::signaturesWouldBreak, this,
            &ModelController::signaturesWouldBreak);
    connect(&f.saving, &SaveCoordinator::errorDialogRequested, this,
            &ModelController::errorDialogRequested);
    connect(&f.saving, &SaveCoordinator::TrackDocumentSaved, this,
            &ModelController::TrackDocumentSaved);
    // This is the notify signal of the saving property: QML bindings read IsSaving() again only
    // when it fires, so without this line they would keep their old value.
    connect(&f.saving, &SaveCoordinator::savingChanged, this, &ModelController::savingChanged);

    connect(&f.handOffs, &HandOffs::slideShowClosed, this, &ModelController::slideShowClosed);
    connect(&f.handOffs, &HandOffs::signatureAdded, this, &ModelController::signatureAdded);
    connect(&f.handOffs, &HandOffs::imageDialogRequestedForSigning, this,
            &ModelController::imageDialogRequestedForSigning);
    // This copy of the signal goes out as soon as the signature is requested, while HandOffs
    // handles its own through a queued connection; receivers here hear of the request before the
    // dialog opens.
    connect(&f.handOffs, &HandOffs::AddSignatureInternal, this,
            &ModelController::AddSignatureInternal);

    connect(&f.commands, &CurrentDocumentCommands::selectChanged, this,
            &ModelController::selectChanged);
    connect(&f.commands, &CurrentDocumentCommands::pageCustomImageReady, this,
            &ModelController::pageCustomImageReady);
    connect(&f.commands, &CurrentDocumentCommands::TrackPrint, this, &ModelController::TrackPrint);
}

// The engine is used without a check and must not be null. Call this before loading QML that uses
// modelController, as bindings evaluated earlier would not find the name.
void ModelController::AttachToQmlEngine(QQmlApplicationEngine* engine) {
    m_features.documents.AttachToQmlEngine(engine);
    m_converter->AttachToQmlEngine(engine);
    engine->rootContext()->setContextProperty(QStringLiteral("modelController"), this);
    // Registering the type by name lets a QVector<int> be stored and carried as an argument of
    // queued signals.
    qRegisterMetaType<QVector<int>>("QVector<int>");
}

void ModelController::CreateRecentEntry(QString path) {
    // Only announces the path, as a file URL; keeping the list is up to the receivers of
    // addToRecent.
    emit addToRecent(QUrl::fromLocalFile(path));
}

void ModelController::RequestDocumentPreview(const QString& path,
                                             std::function<void(const QImage&)> done) {
    m_features.previews.RequestDocumentPreview(path, std::move(done));
}

// ---- Opening, switching and closing ---------------------------------------------------------

void ModelController::openDocuments(QVariantMap infoOpening) {
    // Arguments come from QML by value and are moved on, here and in most methods below, so code
    // added after such a call must not read them.
    m_features.openings.OpenDocuments(std::move(infoOpening));
}

void ModelController::openDocument(QVariantMap infoOpening) {
    m_features.openings.OpenDocument(std::move(infoOpening));
}

void ModelController::openDocumentWithPassword(QVariantMap infoOpening) {
    m_features.openings.OpenDocumentWithPassword(std::move(infoOpening));
}

QVariant ModelController::getModel(QUrl doc) {
    return m_features.documents.PublishedModel(doc.toLocalFile().toStdString());
}

void ModelController::switchTab(QUrl filePath) {
    const std::string local = filePath.toLocalFile().toStdString();
    // An empty path is let through on purpose and leaves no document current. A path without a
    // model is ignored, so the current document stays as it was.
    if (local.empty() || m_features.documents.FindModel(local))
        m_features.documents.SetCurrentPath(local);
}

void ModelController::closeModel(QUrl filePath) {
    const std::string key = filePath.toLocalFile().toStdString();
    PagesModel* model = m_features.documents.FindModel(key);
    // Closing a document that is not in the table does nothing, so a repeated call adds no second
    // recent entry.
    if (!model) return;
    // Documents the model reports as temporary stay out of the recent list. The model is asked
    // before RemoveModel, after which the pointer must not be used.
    if (!model->containsTempDoc()) emit addToRecent(filePath);
    m_features.documents.RemoveModel(key);
}

void ModelController::tabOpenFailed(QUrl filePath) {
    LOG(INFO) << "Tab open rejected\n";
    // Unlike closeModel, this adds no recent entry, as the document never got its tab.
    m_features.documents.RemoveModel(filePath.toLocalFile().toStdString());
}

void ModelController::unsupportedFileOpenRequested() {
    // Raised here directly, and it joins the TrackError signals relayed from the openings and the
    // page models.
    emit TrackError(Statistics::ErrorType::UnsupportedFileType);
}

QUrl ModelController::getDefaultDocumentsFolder() const {
    return QUrl::fromLocalFile(DefaultDocumentsFolderPath());
}

bool ModelController::isGettingStarted() const {
    // Tests the current document, so the answer can change with each switchTab. The helper is only
    // lent for the call and may be null, which gives false.
    return IsGettingStartedPath(m_features.gettingStarted.get(),
                                QString::fromStdString(m_features.documents.CurrentPath()));
}

void ModelController::setPreviewRenderSides(int biggerSide, int smallerSide) {
    m_features.documents.SetPreviewRenderSides(biggerSide, smallerSide);
}

// ---- New, merged and appended documents; page clipboard; presentation and signatures --------

void ModelController::createNewDocument() {
    m_features.newDocuments.CreateNewDocument();
}

void ModelController::checkMergeFile(QUrl file) {
    m_features.merge.CheckMergeFile(std::move(file));
}

void ModelController::forgetCheckedFiles() {
    m_features.merge.ForgetCheckedFiles();
}

void ModelController::mergeFiles(QList<QUrl> filesList, QString tempDocPath,
                                 QString destMergePath) {
    m_features.merge.MergeFiles(std::move(filesList), std::move(tempDocPath),
                                std::move(destMergePath));
}

void ModelController::appendFiles(QVariantMap infoOpening) {
    // Appending goes to the commands of the current document, while mergeFiles goes to the merge
    // feature, which opens a new one.
    m_features.commands.AppendFiles(std::move(infoOpening));
}

void ModelController::copyPages(QVariantList pageIndexes) {
    m_features.pageClipboard.CopyPages(std::move(pageIndexes));
}

void ModelController::pastePages(int index) {
    m_features.pageClipboard.PastePages(index);
}

void ModelController::enterPreviewMode() {
    // With no document open this only writes a log line. Otherwise slideShowClosed follows when
    // the show ends, and the model is then told to show the page the show reported.
    m_features.handOffs.EnterPreviewMode();
}

void ModelController::requestAddSignature(int pageIndex, double imageCenterPositionX,
                                          double imageCenterPositionY) {
    // Returns before the dialog appears, because HandOffs queues the request. The outcome is
    // signatureAdded, or no signal at all when the user cancels, the drawing is empty or the
    // document has closed meanwhile.
    m_features.handOffs.RequestAddSignature(pageIndex, imageCenterPositionX, imageCenterPositionY);
}

// ---- Saving ---------------------------------------------------------------------------------

void ModelController::saveCurrentDocument(bool closeTab, bool closeProgram) {
    // The current path is read once, at the call; from there the request takes the same way as one
    // for any named document.
    saveDocument(getCurrentDocumentPath(), closeTab, closeProgram);
}

// Acts on the named document, current or not: the close-several-tabs prompt saves documents
// whose tabs are not shown.
void ModelController::saveDocument(QUrl doc, bool closeTab, bool closeProgram) {
    m_features.saving.SaveDocument(std::move(doc), closeTab, closeProgram);
}

void ModelController::saveAll(bool closeProgram) {
    m_features.saving.SaveAll(closeProgram);
}

void ModelController::save(QList<QUrl> docUrls) {
    m_features.saving.Save(std::move(docUrls));
}

void ModelController::onSaveAs(QUrl path, bool closeTab, bool closeProgram) {
    m_features.saving.SaveAs(std::move(path), closeTab, closeProgram);
}

void ModelController::saveCurrentDocAsTempDoc(QJSValue then) {
    // The script function is wrapped and moved into the handler, which keeps it alive until the
    // copy is finished, possibly long after this method has returned.
    m_features.tempDocuments.SaveCurrentDocAsTempDoc(
        [then = QmlCallback(std::move(then))](const QUrl& copy) {
            // The script gets the URL as a plain string. A failed copy arrives as an empty string,
            // which JavaScript counts as false, so "if (url)" is enough to tell the cases apart.
            then(QJSValue(copy.toString()));
        });
}

bool ModelController::removeTempDoc(QUrl copy) {
    return m_features.tempDocuments.RemoveTempDoc(std::move(copy));
}

QUrl ModelController::getCurrentDocumentPath() const {
    // The saving feature supplies this path, and saveCurrentDocument relies on it, so both name
    // the same document.
    return m_features.saving.CurrentDocumentPath();
}

QUrl ModelController::getFilePathFromSaveDialog(QUrl dir) {
    return m_features.saving.FilePathFromSaveDialog(std::move(dir));
}

void ModelController::saveBreakingSignatures() {
    m_features.saving.SaveBreakingSignatures();
}

// ---- Operations forwarded to the current document -----------------------------------------

void ModelController::printDocument(QString source) {
    m_features.commands.PrintDocument(std::move(source));
}

void ModelController::addBlankPage(int dstIndex) {
    m_features.commands.AddBlankPage(dstIndex);
}

void ModelController::movePages(QVariantList pageIndexes, int dstIndex) {
    m_features.commands.MovePages(std::move(pageIndexes), dstIndex);
}

void ModelController::savePages(QVariantList pageIndexes, QUrl url) {
    m_features.commands.SavePages(std::move(pageIndexes), std::move(url));
}

void ModelController::savePagesToImages(QVariantList pageIndexes, QUrl url, bool override) {
    m_features.commands.SavePagesToImages(std::move(pageIndexes), std::move(url), override);
}

void ModelController::rotatePages(QVariantList pageIndexes, bool clockwise) {
    m_features.commands.RotatePages(std::move(pageIndexes), clockwise);
}

void ModelController::reversePages(QVariantList pageIndexes) {
    m_features.commands.ReversePages(std::move(pageIndexes));
}

void ModelController::deletePages(QVariantList pageIndexes) {
    m_features.commands.DeletePages(std::move(pageIndexes));
}

// Drops the new text boxes the user left empty.
void ModelController::removeEmptyTextObjects() {
    m_features.commands.RemoveEmptyTextObjects();
}

void ModelController::requestPageCustomImage(int index, QSizeF requiredSize) {
    m_features.commands.RequestPageCustomImage(index, requiredSize);
}

bool ModelController::isFileChanged(QUrl filePath) {
    return m_features.commands.IsFileChanged(std::move(filePath));
}

bool ModelController::isClipboardEmpty() const {
    // A static call: the answer depends on no feature object and, unlike the page commands above,
    // on no current document passed from here.
    return CurrentDocumentCommands::IsClipboardEmpty();
}

void ModelController::ChangeContentZoomRequested(int percent, const QUrl& document) {
    // The URL goes on unchanged even when empty; choosing the current document in that case is
    // left to the commands, not done here.
    m_features.commands.ChangeContentZoom(percent, document);
}

}  // namespace Kestrix::PDF
