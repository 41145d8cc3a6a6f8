#pragma once

#include <documenthub/IPDFProvider.h>

#include <QAbstractListModel>
#include <QColor>
#include <QJSValue>
#include <QRectF>
#include <QUrl>
#include <QVariantList>
#include <QVariantMap>
#include <cstdint>
#include <memory>

#include "model/Page.h"
#include "model/PageSizeRules.h"
#include "model/Preview.h"

namespace Kestrix::PDF::Settings {
class DocumentStateSettings;
}
namespace Kestrix::PDF::Statistics {
class IFileOpenedTrackable;
}

namespace Kestrix::PDF {

class DocumentContext;
class DocumentPrinting;
class DocumentView;
class DocumentWriter;
class FormInput;
class ObjectLifting;
class ObjectWriting;
class PageLinks;
class PageOperations;
class PageTechData;
class TextSearch;
class TextSelection;

// The model of one open document: one row per page, whose sizes and images arrive
// asynchronously from the engine bridge through the page data. Lives on the GUI thread. Its
// invokables and signals are the interface's; each invokable hands the call to the feature that
// does it, and C++ callers reach the features through the accessors.
class PagesModel : public QAbstractListModel {
    Q_OBJECT
    Q_PROPERTY(bool hasChanges READ HasChanges NOTIFY hasChangesChanged)
    // A form event is on its way to the engine: the change it may make is not marked yet, but a
    // save asked now writes it (the engine runs the event first).
    Q_PROPERTY(bool formEventsPending READ FormEventsPending NOTIFY formEventsPendingChanged)
public:
    using ScaleData = ScaleValues;
    using PageTechData = Kestrix::PDF::PageTechData;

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

    // A handle sharing the page data's; a default handle for a row outside the pages.
    Page GetPageData(int row) const;
    std::int64_t GetDocumentId() const;
    PageTechData& GetPageTechData() const;
    bool HasChanges() const { return m_hasChanges; }
    bool FormEventsPending() const;
    // Every edit marks the document changed; only a successful save clears the flag.
    void SetHasChanges(bool changed);

    // The features C++ callers use.
    DocumentView& View() const { return *m_view; }
    PageOperations& Operations() const { return *m_operations; }
    DocumentWriter& Writer() const { return *m_writer; }
    ObjectWriting& Objects() const { return *m_objects; }
    ObjectLifting& Lifting() const { return *m_lifting; }
    DocumentPrinting& Printing() const { return *m_printing; }

    // The page the view shows as current.
    Q_INVOKABLE void setCurrentPageIndex(int pageIndex);
    Q_INVOKABLE void zoomChosen();

    // True for a document without a file of its own yet (new or merged).
    Q_INVOKABLE bool containsTempDoc() const;
    Q_INVOKABLE bool isEditContentProtected() const;
    Q_INVOKABLE bool isEditPagesProtected() const;
    Q_INVOKABLE bool isExtractingPagesProtected() const;
    Q_INVOKABLE bool isCopyTextAndGraphicsProtected() const;
    Q_INVOKABLE bool isPrintProtected() const;
    Q_INVOKABLE bool isPrintLowResolution() const;

    // Text selection and copying (TextSelection).
    Q_INVOKABLE bool startTextSelection(int index, double x, double y);
    Q_INVOKABLE bool changeTextSelection(int index, double x, double y);
    Q_INVOKABLE void stopTextSelection();
    Q_INVOKABLE bool extendTextSelectionToBegin(int index);
    Q_INVOKABLE bool extendTextSelectionToEnd(int index);
    Q_INVOKABLE void deselectText();
    Q_INVOKABLE bool isAnyTextSelected();
    Q_INVOKABLE void selectAllTextInPage(int index);
    Q_INVOKABLE void copySelectedTextToClipboard();

    // Search (TextSearch).
    Q_INVOKABLE void searchText(int currentPageIndex, const QString& text);
    Q_INVOKABLE void goToNextSearchResult();
    Q_INVOKABLE void goToPreviousSearchResult();
    Q_INVOKABLE void resetSearchResults();

    // Form fields (FormInput).
    Q_INVOKABLE int typeInsideFormField(int index, double x, double y);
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

    // Links (PageLinks).
    Q_INVOKABLE bool isInsideLinkArea(int index, double x, double y);
    Q_INVOKABLE void handleLink(int index, double x, double y);
    Q_INVOKABLE void followLinkAt(int index, double x, double y);
    Q_INVOKABLE bool openExternalLink(const QString& url);

    // Adding files' pages (PageOperations).
    Q_INVOKABLE void appendFiles(QVariantMap infoOpening);
    Q_INVOKABLE void appendFilesAfter(QVariantMap infoOpening, int index);

    // Page objects: adding and writing (ObjectWriting).
    Q_INVOKABLE void applyChangesToPdf();
    Q_INVOKABLE void removeEmptyTextObjects();
    Q_INVOKABLE int addImage(int pageIndex, const QUrl& url, double dx, double dy);
    Q_INVOKABLE int addText(int pageIndex, const QString& text, const QString& fontFamily,
                            const QString& fontStyle, double fontSize, const QColor& fontColor,
                            double dx, double dy);
    Q_INVOKABLE void copyObjectToClipboard(int pageIndex, int pageObjectIndex);
    Q_INVOKABLE int pasteObjectFromClipboard(int pageIndex, double x, double y,
                                             bool isHotkeySource);

    // Page objects: lifting (ObjectLifting).
    Q_INVOKABLE void parseImageObject(int index, double x, double y, QJSValue then);
    Q_INVOKABLE void parseTextObject(int index, double x, double y, QJSValue then);
    Q_INVOKABLE void cancelParseObject(int index);
    Q_INVOKABLE QRectF getObjectRect(int pageIndex, double x, double y, int objectType);
    Q_INVOKABLE bool isInsideObject(int index, double x, double y, int objectType);
    Q_INVOKABLE void testObjectAt(int index, double x, double y, int objectType, QJSValue then);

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
    void pagesInserted(int index, int count);
    void appendError(QString filePath);
    void fileSaveError();
    void fileChangedOnDiskError();
    void sourceRewrittenError();
    void signaturesWouldBreak();
    void diskFullError();
    void fileExistsError(QString filePath, QUrl url, int idx);
    // The listed pages turned; their new sizes are in the model already.
    void pagesRotated(const QVariantList& pages);
    void unsupportedFormatError(QString filePath, QString description);
    void setFont(QString fontName, bool isBold, bool isItalic, double fontSizeF);
    void printError();

private:
    bool m_hasChanges = false;
    // Declared first: the features hold references into it.
    std::unique_ptr<DocumentContext> m_context;
    std::unique_ptr<DocumentView> m_view;
    std::unique_ptr<TextSearch> m_search;
    std::unique_ptr<PageLinks> m_links;
    std::unique_ptr<TextSelection> m_selection;
    std::unique_ptr<FormInput> m_forms;
    std::unique_ptr<ObjectWriting> m_objects;
    std::unique_ptr<ObjectLifting> m_lifting;
    std::unique_ptr<PageOperations> m_operations;
    std::unique_ptr<DocumentWriter> m_writer;
    std::unique_ptr<DocumentPrinting> m_printing;
};

}  // namespace Kestrix::PDF
