#pragma once

#include <documenthub/IPDFProvider.h>

#include <QAbstractListModel>
#include <QColor>
#include <QImage>
#include <QJSValue>
#include <QPointF>
#include <QRectF>
#include <QUrl>
#include <QVariantList>
#include <QVariantMap>
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>

#include "model/FileToAdd.h"
#include "model/Page.h"
#include "model/PageSizeRules.h"
#include "model/Preview.h"
#include "model/SerialSteps.h"
#include "model/objects/ImagePageObject.h"
#include "model/print/PrintWorker.h"
#include "model/text/PendingSelections.h"
#include "model/text/SearchModel.h"

namespace Kestrix::PDF::Settings {
class DocumentStateSettings;
}
namespace Kestrix::PDF::Statistics {
class IFileOpenedTrackable;
}

namespace Kestrix::PDF {

class HighlightTextPageObject;
class GuiRelay;
class HoverProbe;

// The model of one open document: one row per page, whose sizes and images arrive
// asynchronously from the engine bridge through the page data. Lives on the GUI thread.
class PagesModel : public QAbstractListModel {
    Q_OBJECT
    Q_PROPERTY(bool hasChanges READ HasChanges NOTIFY hasChangesChanged)
    // A form event is on its way to the engine: the change it may make is not marked yet, but a
    // save asked now writes it (the engine runs the event first).
    Q_PROPERTY(bool formEventsPending READ FormEventsPending NOTIFY formEventsPendingChanged)
public:
    using ScaleData = ScaleValues;
    class PageTechData;

    enum Roles {
        PageWidthRole = Qt::UserRole + 1,
        PageHeightRole,
        PageCurrentWidthRole,
        PageCurrentHeightRole,
        PreviewDataRole,
        PageDataRole,
    };

    PagesModel(int biggerSide, int smallerSide, std::int64_t documentId,
               std::shared_ptr<IPDFProvider> provider,
               std::shared_ptr<Settings::DocumentStateSettings> documentStateSettings,
               std::shared_ptr<Statistics::IFileOpenedTrackable> fileOpenedTracker,
               QObject* parent = nullptr);
    ~PagesModel() override;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int GetPageWidth(int row) const;
    int GetPageHeight(int row) const;
    int GetPageCurrentWidth(int row) const;
    int GetPageCurrentHeight(int row) const;
    // A handle sharing the page data's; a default handle for a row outside the pages.
    Page GetPageData(int row) const;

    std::int64_t GetDocumentId() const { return m_documentId; }
    int GetCurrentPageIndex() const { return m_currentPage; }
    // The page the view shows as current.
    Q_INVOKABLE void setCurrentPageIndex(int pageIndex);

    // True for a document without a file of its own yet (new or merged).
    Q_INVOKABLE bool containsTempDoc() const;
    bool IsProtected() const;
    Q_INVOKABLE bool isEditContentProtected() const;
    Q_INVOKABLE bool isEditPagesProtected() const;
    Q_INVOKABLE bool isExtractingPagesProtected() const;
    Q_INVOKABLE bool isCopyTextAndGraphicsProtected() const;
    Q_INVOKABLE bool isPrintProtected() const;
    Q_INVOKABLE bool isPrintLowResolution() const;

    void SetContentScale(int percent);
    void SetScreenScale(double screenScale);
    void SetDotsPerInchMultiplier(double multiplier);
    const ScaleData& GetScaleData() const { return *m_scaleData; }

    // A document in a hidden tab holds no page or thumbnail images: they are let go when it is
    // hidden and asked for again, for what its views show, when it is shown. New models are shown.
    void SetShown(bool shown);
    // A document opening in a new tab draws nothing until its view has chosen the zoom its pages
    // are first shown at (a fit waits for the page sizes): a page drawn at the zoom before would
    // be drawn twice. The view's call then asks for the pages before the thumbnails.
    void HoldImagesUntilZoomChosen();
    Q_INVOKABLE void zoomChosen();

    void SaveDocState();
    void RestoreDocState();

    bool HasChanges() const { return m_hasChanges; }
    bool FormEventsPending() const { return m_formEventsPending > 0; }
    // Every edit marks the document changed; only a successful save clears the flag.
    void SetHasChanges(bool changed);

    PageTechData& GetPageTechData() const { return *m_pageData; }

    // Tells the page's object overlays and the view that the page changed.
    void UpdatePage(int index);

    // Text selection and copying.
    // Starts once the worker has the page's text; true unless no selection can start there.
    Q_INVOKABLE bool startTextSelection(int index, double x, double y);
    Q_INVOKABLE bool changeTextSelection(int index, double x, double y);
    Q_INVOKABLE void stopTextSelection();
    Q_INVOKABLE bool extendTextSelectionToBegin(int index);
    Q_INVOKABLE bool extendTextSelectionToEnd(int index);
    Q_INVOKABLE void deselectText();
    Q_INVOKABLE bool isAnyTextSelected();
    Q_INVOKABLE void selectAllTextInPage(int index);
    Q_INVOKABLE void copySelectedTextToClipboard();

    // Search.
    Q_INVOKABLE void searchText(int currentPageIndex, const QString& text);
    Q_INVOKABLE void goToNextSearchResult();
    Q_INVOKABLE void goToPreviousSearchResult();
    Q_INVOKABLE void resetSearchResults();
    void GoToNextSearchWord(SearchModel::SearchDirection direction);
    void ChooseSearchResult(Index page, int index);
    void ResetCurrentSearchResult(int page);
    HighlightTextPageObject* GetSearchResultPageObject(int page);

    // Form fields. The key, character and clipboard calls send the event to the field and return
    // at once, true when it was sent; formFieldEventAnswered tells what the field did with it.
    Q_INVOKABLE int typeInsideFormField(int index, double x, double y);
    // Asks the worker to focus the field at the point; `formFieldFocusAnswered` tells the outcome.
    Q_INVOKABLE void focusFormField(int index, double x, double y);
    Q_INVOKABLE bool formFieldOnKeyDown(int index, int key, bool isAutoRepeat, bool shiftMod,
                                        bool ctrlMod, bool altMod, bool metaMod, bool keypadMod);
    Q_INVOKABLE bool formFieldOnKeyUp(int index, int key, bool isAutoRepeat, bool shiftMod,
                                      bool ctrlMod, bool altMod, bool metaMod, bool keypadMod);
    Q_INVOKABLE bool formFieldOnChar(int index, const QString& key, bool isAutoRepeat,
                                     bool shiftMod, bool ctrlMod, bool altMod, bool metaMod,
                                     bool keypadMod);
    Q_INVOKABLE void formFieldOnCopy(int index);
    Q_INVOKABLE void formFieldOnPaste(int index);
    Q_INVOKABLE void formFieldOnCut(int index);

    // Links.
    Q_INVOKABLE bool isInsideLinkArea(int index, double x, double y);
    // Asks the worker for the link at the point and follows it once the answer is back.
    Q_INVOKABLE void handleLink(int index, double x, double y);
    // What a click on a page does with a link under it.
    Q_INVOKABLE void followLinkAt(int index, double x, double y);
    // Opens a link the user confirmed after externalLinkConfirmationRequested.
    Q_INVOKABLE bool openExternalLink(const QString& url);

    // ---- Page operations and saving ----
    // Each operation is sent to the engine and returns at once; once the engine has done it, the
    // rows, page information and handles are brought in line on the GUI thread. Operations run
    // one after the other in the order asked, each against the pages the one before it left.
    void RotatePagesRequested(const QVariantList& pages, bool clockwise);
    // A half turn of each page; the order of the pages stays.
    void ReversePagesRequested(const QVariantList& pages);
    void DeletePagesRequested(const QVariantList& pages);
    // `to` counts positions before the move; a position outside 0..page count does nothing.
    void MovePages(const QVariantList& pages, int to);
    void AddBlankPage(int at);
    // How many pages an insertion added.
    using Inserted = std::function<void(int count)>;
    // Inserts every page of another open engine document at `at`; `inserted` gets how many the
    // document holds now that it did not before, once they are in.
    void CopyPagesFrom(const std::int64_t& sourceId, int at, Inserted inserted = {});
    // How appendFiles and appendFilesAfter ask for the password of a protected file.
    void SetAskPassword(AskPassword ask) { m_askPassword = std::move(ask); }
    // Inserts, from the end or after `index`, the pages of each PDF document or picture of the
    // map's "urls" in turn, as an operation of its own, asking for passwords. A file that cannot
    // be added is left out, the next one tried, and reported with appendError, except one whose
    // password the user declined. `infoOpening` goes to usage statistics with each added file.
    Q_INVOKABLE void appendFiles(QVariantMap infoOpening);
    Q_INVOKABLE void appendFilesAfter(QVariantMap infoOpening, int index);
    // True from the moment a page operation is asked for until the last one asked has finished.
    bool IsChangingPages() const { return m_operations.IsBusy(); }
    // Runs `then` once every page operation asked so far has finished: at once when none is.
    void AfterPageOperations(std::function<void()> then);
    int GetPagesCount() const;
    // In points; fetched and stored when the page information has not arrived yet.
    Size GetPageSize(unsigned page);
    // The page drawn at exactly that size, handed to `then` on this thread; null for no page.
    void RequestPageCustomImage(int page, const QSize& size,
                                std::function<void(const QImage&)> then);

    // The saves clear hasChanges only on success; a failure emits fileSaveError, or
    // fileChangedOnDiskError when another program changed the file since it was read (with
    // `savingOver` false when a copy was refused because the document's own bytes changed),
    // or signaturesWouldBreak when the document is signed and the save would invalidate that,
    // or diskFullError when the disk (or the user's quota) had no room for the file.
    bool SaveDocument();
    bool SaveDocumentAs(const QString& path);
    // The user agreed: from now on saves may invalidate the document's digital signatures.
    bool AllowBreakingSignatures();
    // Writes a copy of the whole document; the document keeps its own path and changed flag.
    bool CreateTempDocument(const QString& path);
    void SavePagesToDocumentRequested(const QVariantList& pages, const QUrl& url);
    void SavePagesToImagesRequested(const QVariantList& pages, const QUrl& url, bool override);

signals:
    void pagesInserted(int index, int count);
    void appendError(QString filePath);
    void fileSaveError();
    void fileChangedOnDiskError(bool savingOver);
    void signaturesWouldBreak();
    void diskFullError();
    void fileExistsError(QString filePath, QUrl url, int idx);
    // The listed pages turned; their new sizes are in the model already.
    void pagesRotated(const QVariantList& pages);

private:
    // The pages not yet written when an image export stopped at an existing file.
    struct ImageExportRemainder {
        QUrl url;
        int page = -1;
        QVariantList rest;
    };

    bool finishSave(std::future<bool> result, const char* operation, bool savingOver);
    bool applyChangesBeforeWrite();
    void rotatePages(const QVariantList& pages, IPDFProvider::PageRotation rotation);
    void readTurnedPages(const QVariantList& pages, const std::vector<int>& rows,
                         const SerialSteps::Done& done);
    void forgetPageInfos(const std::vector<int>& rows);
    void finishOperation(const char* failure, bool changed);
    void removeRows(const std::vector<int>& rowsLargestFirst);
    void insertRows(int at, int count);
    // Inserts at once, as part of the operation under way.
    void insertPagesNow(std::int64_t sourceId, int at, const Inserted& inserted);
    struct FilesToAdd;
    void addFilesNow(const QList<QUrl>& files, int index, const AskPassword& ask,
                     QVariantMap infoOpening,
                     std::function<void(const std::vector<AddFailure>&)> done);
    void addNextFile(const std::shared_ptr<FilesToAdd>& adding);
    void insertOpenedFile(const std::shared_ptr<FilesToAdd>& adding, const QUrl& url,
                          const FileToAdd& opened, const std::function<void(AddFailure)>& failed);
    SerialSteps m_operations;
    // The listed pages in list order; entries that name no page are logged and left out.
    std::vector<int> listedPages(const QVariantList& pages, const char* operation) const;
    void renumberHandles(int from, int to);
    // The page's stored information, fetched and stored first when its size is unknown. Waits
    // for the worker then: only for pages the view shows (their information is known) or where
    // the caller waits anyway (printing).
    const IPDFProvider::PageInfo& knownPageInfo(int row);
    // Hands `then` the page's information on this thread: at once when known, otherwise once
    // the worker has read it (stored then). Not at all when the pages were renumbered meanwhile.
    void askPageInfo(int row, std::function<void(const IPDFProvider::PageInfo&)> then);
    struct ImageExport;
    void exportNextImage(const std::shared_ptr<ImageExport>& exporting,
                         const SerialSteps::Done& done);
    // False stops the export: the page was not written.
    bool writeImageFile(const QImage& image, const QString& file);
    AskPassword m_askPassword;

    std::optional<ImageExportRemainder> m_imageExportRemainder;
    // ---- end of page operations and saving ----

signals:
    void hasChangesChanged(bool change);
    void formEventsPendingChanged();
    void showDestination(int page, double x, double y);
    void showCenteredDestination(int page, double x, double y);
    void setSearchResultsCount(int count);
    void unknownError();
    // The engine refused to lift an object, for a reason the user can act on.
    void editRefused(const QString& reason);
    // A link that may start another program (any but web links and plain mail links): the user
    // decides whether to open it.
    void externalLinkConfirmationRequested(const QString& url);
    // A link that is never opened, with the reason to tell the user.
    void linkRefused(const QString& url, const QString& reason);
    // A hit test of the pointer (isInsideLinkArea, isInsideObject, typeInsideFormField) that
    // could not answer at once has its answer now; asking again gets it.
    void hitTestAnswered();
    // The answer of `focusFormField`: whether a field of page `index` holds the focus now.
    void formFieldFocusAnswered(int index, bool focused);
    // A form event of page `index` was run: whether the field took it (and the page was redrawn).
    void formFieldEventAnswered(int index, bool handled);

private:
    struct RunningSearch {
        std::int64_t id = -1;
        std::uint64_t generation = 0;  // results of older searches are dropped
        bool firstHitShown = false;
    };
    // True when the field took the event.
    using FormEvent = std::function<bool(Pdfium::IPage&)>;
    using KeyEvent = bool (Pdfium::IPage::*)(int key, int flags);

    bool isPageIndexValid(int index) const { return index >= 0 && index < pageCount(); }
    // Maps a view point of the page into page space.
    QPointF toPageSpace(int index, double x, double y) const;
    QPoint wholePageSpacePoint(int index, double x, double y);
    // Follows the link at a point of page space, whatever the zoom is by now.
    void handleLinkAt(int index, const QPoint& point);
    // Hands `then` whether a link lies at the page-space point, once the worker has tested it.
    void askLinkThen(int index, const QPoint& whole, std::function<void(bool)> then);
    void followLink(int index, const IPDFProvider::DestinationLinkInfo& link);
    // Emits linkRefused and returns true when the link may never open.
    bool refuseLink(const QUrl& url);
    using TextObject = std::shared_ptr<Pdfium::ITextObject>;
    void askPageText(int index, std::function<void(TextObject)> then);
    void selectAllText(int index, const TextObject& text);
    // Counts deselections and presses: a select-all asked before one of them selects nothing.
    std::uint64_t m_selectionEpoch = 0;
    int m_selectAllsUnderWay = 0;
    bool m_copyAfterSelectAll = false;
    void onSearchResult(std::uint64_t generation, Index page,
                        const std::vector<SearchResultInfo>& hits,
                        const std::shared_ptr<Pdfium::ITextObject>& text);
    // Runs `event` on the page on the worker; its answer comes back on the GUI thread.
    void sendFormEvent(int index, FormEvent event);
    bool sendFormKey(int index, int key, int flags, KeyEvent event);
    void redrawPage(int index);

    int pageCount() const;
    IPDFProvider::PageInfo fetchPageInfo(int row) const;
    // The size the roles answer for the row; null for a row outside the pages or while no
    // page's size is known.
    const Size* sizeForRole(int row) const;
    CoordinatesTransformer transformerOf(const IPDFProvider::PageInfo& info) const;
    void onPageInfosArrived(int first, int last);
    void showPendingDestination();
    int m_pendingDestination = -1;  // the page to show once the sizes before it are known
    // Width and height of a page whose size nobody knows yet.
    static constexpr int kPlaceholderSide = 1024;
    void reportAllRowsChanged();

    const std::int64_t m_documentId;
    std::shared_ptr<IPDFProvider> m_provider;
    bool m_hasChanges = false;
    bool m_shown = true;
    bool m_imagesHeld = false;
    // Form changes the engine made, counted on the worker, and how many of them the file held
    // when last written: a change's mark reaches this thread after the write that held it.
    std::shared_ptr<std::atomic<std::uint64_t>> m_formChanges =
        std::make_shared<std::atomic<std::uint64_t>>(0);
    std::uint64_t m_formChangesWritten = 0;
    int m_formEventsPending = 0;
    std::unique_ptr<ScaleData> m_scaleData;
    std::unique_ptr<PageTechData> m_pageData;
    std::shared_ptr<Settings::DocumentStateSettings> m_documentStateSettings;
    std::shared_ptr<Statistics::IFileOpenedTrackable> m_fileOpenedTracker;
    int m_currentPage = 0;
    // The page a reopened document goes back to, until the view has shown it: a view still
    // being made reports its first page meanwhile, and that is no page the user chose.
    int m_restoredPage = -1;
    bool m_selecting = false;
    // A press found no text: the drag that follows selects nothing until the next press.
    bool m_selectionRefused = false;
    // The page the pointer selection started on or entered last.
    int m_selectionPage = -1;
    PendingSelections m_pendingSelections;
    void beginArrivedSelections();
    // Asks the worker for the page's text; its arrival begins the pending selection.
    void requestSelectionText(int index, const std::shared_ptr<PendingSelections::Page>& pending);
    // False when a press found no text to start at.
    bool beginTextSelection(const PendingSelections::Page& pending);
    bool moveSelectionEnd(int index, double x, double y);
    bool moveSelectionToBegin(int index, bool anchor);
    bool moveSelectionToEnd(int index);
    bool m_formFocus = false;
    SearchModel m_searchModel;
    RunningSearch m_runningSearch;
    std::unique_ptr<HoverProbe> m_hoverProbe;
    // Brings the worker's answers (futures, search results, form changes) back to this model;
    // detached when it goes.
    std::shared_ptr<GuiRelay> m_relay;

    // ---- Page objects: adding, lifting and writing back ----
    // The engine work of lifting and writing runs on the worker; the GUI thread never waits
    // for it, except for saving, which needs every write done.
public:
    // Writes every object with pending changes into the engine document; each counts as
    // written once its write is done. A failed write is reported then (unknownError).
    Q_INVOKABLE void applyChangesToPdf();
    // The same, waiting until every write is done: false when any object could not be written
    // (the error is reported already).
    bool ApplyChangesAndWait();
    Q_INVOKABLE void removeEmptyTextObjects();
    Q_INVOKABLE int addImage(int pageIndex, const QUrl& url, double dx, double dy);
    Q_INVOKABLE int addText(int pageIndex, const QString& text, const QString& fontFamily,
                            const QString& fontStyle, double fontSize, const QColor& fontColor,
                            double dx, double dy);
    Q_INVOKABLE void copyObjectToClipboard(int pageIndex, int pageObjectIndex);
    Q_INVOKABLE int pasteObjectFromClipboard(int pageIndex, double x, double y,
                                             bool isHotkeySource);

    // Lifting the image or text at a view point of a page: `lifted` gets the new object's id,
    // or -1 when there was nothing to lift or it could not be lifted, on the GUI thread.
    using Lifted = std::function<void(int id)>;
    void LiftImageObject(int index, double x, double y, Lifted lifted);
    void LiftTextObject(int index, double x, double y, Lifted lifted);
    // For QML: `then` is called with the id.
    Q_INVOKABLE void parseImageObject(int index, double x, double y, QJSValue then);
    Q_INVOKABLE void parseTextObject(int index, double x, double y, QJSValue then);
    Q_INVOKABLE void cancelParseObject(int index);
    Q_INVOKABLE QRectF getObjectRect(int pageIndex, double x, double y, int objectType);
    Q_INVOKABLE bool isInsideObject(int index, double x, double y, int objectType);
    // For a press: `then` is called with whether an object of the type is at the point, at once
    // or once the worker has looked.
    Q_INVOKABLE void testObjectAt(int index, double x, double y, int objectType, QJSValue then);

    // (x, y): the view point of the image's centre.
    int AddImageToPage(QImage image, int pageIndex, double x, double y);
    int AddImageObjectToPage(int pageIndex, std::unique_ptr<ImagePageObject> object);
    int AddImageObjectToPage(int pageIndex, QImage&& image, QMatrix&& base,
                             PageObject::State state);
    int AddStyledTextObjectToPage(int pageIndex, QMatrix&& base, const QString& text,
                                  const QString& family, const QString& style, double size,
                                  const QColor& color, PageObject::State state);
    static QSize CalculateImageDefaultSize(const QImage& image, const Rect& pageRect);
    void UpdateDocumentSaveState(bool changed) { SetHasChanges(changed); }

signals:
    void unsupportedFormatError(QString filePath, QString description);
    void setFont(QString fontName, bool isBold, bool isItalic, double fontSizeF);

private:
    using DocumentWork = std::function<void(std::shared_ptr<Pdfium::IDocument>&)>;
    // Runs `work` as a document task; `done` gets whether it ran without throwing (a failure is
    // logged with `what`) on the GUI thread. Nothing runs there once the model is gone.
    void runDocumentTaskThen(DocumentWork work, const char* what, std::function<void(bool)> done);
    // One bridge request finds, reads and hides the object; what is pending is written first.
    void liftAt(int index, double x, double y, int objectType, Lifted lifted);
    int appendLifted(int index, const IPDFProvider::LiftedObjectInfo& lifted);
    // Queues the write of every object with changes not being written already. Waiting, it
    // also finishes on the GUI thread every write done by then and answers whether all of them
    // succeeded.
    bool writeChanges(bool wait);
    bool writeChangesNow(bool wait);
    struct PendingWrite;
    // What a write done on the worker changes on the GUI thread.
    void finishWrite(const PageObject* object);
    // Once a round of writes is done: every page is refreshed and a failure reported once.
    void finishWrites();
    // The transformer of the page as its stored information gives it.
    CoordinatesTransformer pageTransformer(int pageIndex);
    int appendObject(int pageIndex, std::shared_ptr<PageObject> object);
    std::map<const PageObject*, std::shared_ptr<PendingWrite>> m_writes;  // queued, unfinished
    std::uint64_t m_writesQueued = 0;
    bool m_writeFailed = false;  // a failed write not reported yet
    // ---- end of page objects ----

    // Printing.
public:
    // Runs the print dialog and prints; empty when nothing was printed (cancelled, refused by
    // the document's permissions, or no printer).
    std::optional<QPrinter::PrintRange> PrintDocument();
signals:
    void printError();

private:
    // Made on the first print, as a printer object asks the system for its printers.
    std::unique_ptr<PrintWorker> m_printWorker;
};

}  // namespace Kestrix::PDF
