/*
 * Presents one open document as a list with one row per page and joins the features that work on
 * it. The constructor builds a shared context, fills it with the pages, creates the features on
 * top of it and forwards their signals as the model's own. Changes come back through hooks:
 * callbacks ask for row changes and for the changed flag, and the model turns them into Qt's model
 * signals. Reading goes the other way, from data() to the view feature or the page data.
 * Destruction stops the search, records the view state and then asks for the document to be
 * closed.
 */
#include "model/PagesModel.h"

#include <DocumentStateSettings.h>
#include <glog/logging.h>
#include <statistics/IFileOpenedTrackable.h>

#include "jobthreads/GuiRelay.h"
#include "model/DocumentContext.h"
#include "model/DocumentPrinting.h"
#include "model/DocumentView.h"
#include "model/DocumentWriter.h"
#include "model/FormInput.h"
#include "model/HoverProbe.h"
#include "model/ObjectLifting.h"
#include "model/ObjectWriting.h"
#include "model/PageLinks.h"
#include "model/PageOperations.h"
#include "model/PageTechData.h"
#include "model/TextSearch.h"
#include "model/TextSelection.h"

namespace Kestrix::PDF {

PagesModel::PagesModel(int biggerSide, int smallerSide, std::int64_t documentId,
                       std::shared_ptr<IPDFProvider> provider,
                       std::shared_ptr<Settings::DocumentStateSettings> documentStateSettings,
                       std::shared_ptr<Statistics::IFileOpenedTrackable> fileOpenedTracker,
                       QObject* parent)
    : QAbstractListModel(parent) {
    // Checked before anything is moved or built. A throw here also skips the destructor, so
    // CloseDoument is not called. fileOpenedTracker is not checked: it goes on to PageOperations
    // as it comes, null included.
    if (!provider || !documentStateSettings)
        throw std::logic_error("NotNull can not initialized by null");
    qRegisterMetaType<Page>("Kestrix::PDF::Page");
    qRegisterMetaType<UI::Preview>("Kestrix::PDF::UI::Preview");

    // Used both as a context hook and as the page data's callback. It dereferences m_context and
    // m_view, so it must not run before both exist. The rows first to last are inclusive.
    const auto infosArrived = [this](int first, int last) {
        // Must precede the signal: a directly connected view may call data() from inside the emit,
        // when the transformers should already match the new page infos.
        m_context->RefreshTransformers(first, last);
        emit dataChanged(
            index(first), index(last),
            {PageWidthRole, PageHeightRole, PageCurrentWidthRole, PageCurrentHeightRole});
        // Comes after dataChanged, so directly connected views have been told of the new sizes
        // before a waiting destination is shown.
        m_view->ShowPendingDestination();
    };
    DocumentContext::Hooks hooks;
    hooks.rowsChanged = [this](int first, int last) {
        // An empty role list tells Qt's views that any role may have changed, unlike the size-only
        // signal above.
        emit dataChanged(index(first), index(last), {});
    };
    // The page list must change inside the callback, between begin and end, because rowCount()
    // reads the live page count. The number of pages added must equal last - first + 1.
    hooks.insertingRows = [this](int first, int last, const std::function<void()>& change) {
        beginInsertRows(QModelIndex(), first, last);
        change();
        endInsertRows();
    };
    // With 5 pages and rows 1 to 2 going, rowCount() must still give 5 at beginRemoveRows and 3 at
    // endRemoveRows; removing pages outside the callback would leave views with wrong rows.
    hooks.removingRows = [this](int first, int last, const std::function<void()>& change) {
        beginRemoveRows(QModelIndex(), first, last);
        change();
        endRemoveRows();
    };
    hooks.setHasChanges = [this](bool changed) { SetHasChanges(changed); };
    hooks.hasChanges = [this] { return m_hasChanges; };
    hooks.pageInfosArrived = infosArrived;
    // provider is moved from here on, so later code reaches it through m_context->provider. The
    // hooks capture this, which is sound because the model owns the context.
    m_context = std::make_unique<DocumentContext>(documentId, std::move(provider), biggerSide,
                                                  smallerSide, this, std::move(hooks));
    PageTechData& pages = *m_context->pages;
    const int count = m_context->provider->GetPageCount(documentId);
    // No beginInsertRows is needed, as no view can be attached during construction. A count of 3
    // adds pages 0, 1 and 2; a count of 0 leaves the model empty.
    pages.ReservePages(count);
    for (int i = 0; i < count; ++i) pages.AddPage(i);
    pages.SetPageInfosArrived(infosArrived);

    DocumentContext& context = *m_context;
    // The creation order matters: a feature that takes another by reference needs it built
    // already. TextSelection needs links and view, ObjectLifting, DocumentWriter and
    // DocumentPrinting need the object writing, PageOperations the search, and DocumentWriter also
    // the forms. Members are destroyed in reverse order of declaration, so keep the header's order
    // in step with this one.
    m_view = std::make_unique<DocumentView>(context, std::move(documentStateSettings));
    m_search = std::make_unique<TextSearch>(context);
    m_links = std::make_unique<PageLinks>(context);
    m_selection = std::make_unique<TextSelection>(context, *m_links, *m_view);
    m_forms = std::make_unique<FormInput>(context);
    m_objects = std::make_unique<ObjectWriting>(context);
    m_lifting = std::make_unique<ObjectLifting>(context, *m_objects);
    m_operations =
        std::make_unique<PageOperations>(context, *m_search, std::move(fileOpenedTracker));
    m_writer = std::make_unique<DocumentWriter>(context, *m_objects, *m_forms);
    m_printing = std::make_unique<DocumentPrinting>(context, *m_objects);

    // The features' signals are the model's.
    connect(context.hoverProbe.get(), &HoverProbe::answered, this, &PagesModel::hitTestAnswered);
    connect(m_view.get(), &DocumentView::showDestination, this, &PagesModel::showDestination);
    connect(m_search.get(), &TextSearch::showCenteredDestination, this,
            &PagesModel::showCenteredDestination);
    connect(m_search.get(), &TextSearch::setSearchResultsCount, this,
            &PagesModel::setSearchResultsCount);
    // Several features feed the one unknownError signal, so a receiver cannot tell from it which
    // feature failed. showDestination is likewise shared, by the view and the links.
    connect(m_links.get(), &PageLinks::unknownError, this, &PagesModel::unknownError);
    connect(m_links.get(), &PageLinks::showDestination, this, &PagesModel::showDestination);
    connect(m_links.get(), &PageLinks::externalLinkConfirmationRequested, this,
            &PagesModel::externalLinkConfirmationRequested);
    connect(m_links.get(), &PageLinks::linkRefused, this, &PagesModel::linkRefused);
    connect(m_forms.get(), &FormInput::unknownError, this, &PagesModel::unknownError);
    connect(m_forms.get(), &FormInput::formEventsPendingChanged, this,
            &PagesModel::formEventsPendingChanged);
    connect(m_forms.get(), &FormInput::formFieldFocusAnswered, this,
            &PagesModel::formFieldFocusAnswered);
    connect(m_forms.get(), &FormInput::formFieldEventAnswered, this,
            &PagesModel::formFieldEventAnswered);
    connect(m_objects.get(), &ObjectWriting::unknownError, this, &PagesModel::unknownError);
    connect(m_objects.get(), &ObjectWriting::unsupportedFormatError, this,
            &PagesModel::unsupportedFormatError);
    connect(m_lifting.get(), &ObjectLifting::unknownError, this, &PagesModel::unknownError);
    connect(m_lifting.get(), &ObjectLifting::editRefused, this, &PagesModel::editRefused);
    connect(m_lifting.get(), &ObjectLifting::setFont, this, &PagesModel::setFont);
    connect(m_operations.get(), &PageOperations::unknownError, this, &PagesModel::unknownError);
    connect(m_operations.get(), &PageOperations::pagesInserted, this, &PagesModel::pagesInserted);
    connect(m_operations.get(), &PageOperations::appendError, this, &PagesModel::appendError);
    connect(m_operations.get(), &PageOperations::pagesRotated, this, &PagesModel::pagesRotated);
    connect(m_writer.get(), &DocumentWriter::unknownError, this, &PagesModel::unknownError);
    connect(m_writer.get(), &DocumentWriter::fileSaveError, this, &PagesModel::fileSaveError);
    connect(m_writer.get(), &DocumentWriter::fileChangedOnDiskError, this,
            &PagesModel::fileChangedOnDiskError);
    connect(m_writer.get(), &DocumentWriter::sourceRewrittenError, this,
            &PagesModel::sourceRewrittenError);
    connect(m_writer.get(), &DocumentWriter::signaturesWouldBreak, this,
            &PagesModel::signaturesWouldBreak);
    connect(m_writer.get(), &DocumentWriter::diskFullError, this, &PagesModel::diskFullError);
    connect(m_writer.get(), &DocumentWriter::fileExistsError, this, &PagesModel::fileExistsError);
    connect(m_printing.get(), &DocumentPrinting::printError, this, &PagesModel::printError);

    // Left until the features exist and are connected: the arrival callback uses m_view, and a
    // signal emitted before its connect would be lost.
    pages.ReadMissingPageInfos();
    emit layoutChanged();
}

// The search is stopped while the features and the context are still whole. They are destroyed
// only after this body, the context last.
PagesModel::~PagesModel() {
    m_search->Stop();
    // An exception leaving a destructor ends the program, so a failed save of the state is logged
    // and closing the document still goes ahead.
    try {
        m_view->SaveDocState();
    } catch (const std::exception& e) {
        LOG(ERROR) << "Could not record the page last shown: " << e.what();
    }
    // The engine closes the document later on its worker; nothing here waits for it.
    m_context->provider->CloseDoument(m_context->documentId);
}

// A valid parent is a page row, and pages have no children; the list's own rows belong to the
// invalid root index.
int PagesModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : m_context->PageCount();
}

// Extends the base class's names, so the standard roles stay available. The strings are what QML
// delegates bind to and must change together with them. The role numbers follow Qt::UserRole
// (256): pageWidth is 257 and pageData 262.
QHash<int, QByteArray> PagesModel::roleNames() const {
    QHash<int, QByteArray> roles = QAbstractListModel::roleNames();
    roles.insert(PageWidthRole, "pageWidth");
    roles.insert(PageHeightRole, "pageHeight");
    roles.insert(PageCurrentWidthRole, "pageCurrentWidth");
    roles.insert(PageCurrentHeightRole, "pageCurrentHeight");
    roles.insert(PreviewDataRole, "previewData");
    roles.insert(PageDataRole, "pageData");
    return roles;
}

// Only negative rows are turned away for all roles; the upper bound is left to the branch or to
// the object it calls. An unknown role gives an empty QVariant.
QVariant PagesModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() < 0 || index.column() < 0) return {};
    const int row = index.row();
    switch (role) {
        case PageWidthRole:
            return m_view->GetPageWidth(row);
        case PageHeightRole:
            return m_view->GetPageHeight(row);
        case PageCurrentWidthRole:
            return m_view->GetPageCurrentWidth(row);
        case PageCurrentHeightRole:
            return m_view->GetPageCurrentHeight(row);
        case PreviewDataRole:
            // The previews are indexed directly below, so the bound is checked here. With 3 pages,
            // row 3 gives an empty QVariant instead of reading past the end.
            if (row >= m_context->PageCount()) return {};
            return QVariant::fromValue(
                m_context->pages->GetPreviews()[static_cast<std::size_t>(row)]);
        case PageDataRole:
            return QVariant::fromValue(GetPageData(row));
        default:
            return {};
    }
}

Page PagesModel::GetPageData(int row) const {
    return m_context->PageAt(row);
}

std::int64_t PagesModel::GetDocumentId() const {
    return m_context->documentId;
}

// Gives mutable access although the method is const. The reference belongs to the context and must
// not be kept beyond the model's life.
PageTechData& PagesModel::GetPageTechData() const {
    return *m_context->pages;
}

bool PagesModel::FormEventsPending() const {
    return m_forms->EventsPending();
}

// Emits only on a real change: a first edit turns false into true and signals once, and further
// edits pass true again without a signal. The flag is set before the emit, so a slot reading
// HasChanges() sees the new value.
void PagesModel::SetHasChanges(bool changed) {
    if (m_hasChanges == changed) return;
    m_hasChanges = changed;
    emit hasChangesChanged(changed);
}

}  // namespace Kestrix::PDF
