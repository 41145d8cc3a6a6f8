#pragma once

#include <documenthub/IPDFProvider.h>

#include <QPoint>
#include <QPointF>
#include <cstdint>
#include <functional>
#include <memory>

#include "jobthreads/GuiRelay.h"
#include "model/Page.h"
#include "model/PageSizeRules.h"
#include "model/SerialSteps.h"

class QObject;

namespace Kestrix::PDF {

class HoverProbe;
class PageTechData;

// What every feature of one open document shares: the engine bridge and the document's id, the
// relay that brings the worker's answers to the GUI thread, the page store and its scales, the
// pointer hit tests, the queue of page operations, and the hooks through which a feature tells
// the page model that rows or the changed flag changed. GUI thread only.
class DocumentContext {
public:
    using PageInfo = IPDFProvider::PageInfo;
    // Runs `change` between the model's announcements of rows first..last inserted or removed.
    using RowsChange =
        std::function<void(int first, int last, const std::function<void()>& change)>;
    struct Hooks {
        std::function<void(int first, int last)> rowsChanged;
        RowsChange insertingRows;
        RowsChange removingRows;
        std::function<void(bool changed)> setHasChanges;
        std::function<bool()> hasChanges;
        // The information of pages first..last arrived (stored already).
        std::function<void(int first, int last)> pageInfosArrived;
    };

    // The relay posts to `relayTarget`: what is posted dies with it.
    DocumentContext(std::int64_t documentId, std::shared_ptr<IPDFProvider> provider, int biggerSide,
                    int smallerSide, QObject* relayTarget, Hooks hooks);
    ~DocumentContext();
    DocumentContext(const DocumentContext&) = delete;
    DocumentContext& operator=(const DocumentContext&) = delete;

    const std::int64_t documentId;
    const std::shared_ptr<IPDFProvider> provider;
    const OwnedRelay relay;
    ScaleValues scale;
    const std::unique_ptr<PageTechData> pages;
    const std::unique_ptr<HoverProbe> hoverProbe;
    // Page operations and what must wait for them run one after the other in the order asked.
    SerialSteps operations;

    // The rows.
    int PageCount() const;
    // The rows, or the engine document's count while there are none.
    int PagesCount() const;
    bool IsPageIndexValid(int index) const { return index >= 0 && index < PageCount(); }
    // A handle sharing the page data's; a default handle for a row outside the pages.
    Page PageAt(int row) const;
    CoordinatesTransformer TransformerOf(const PageInfo& info) const;
    // Maps a view point of the page into page space.
    QPointF ToPageSpace(int index, double x, double y) const;
    QPoint WholePageSpacePoint(int index, double x, double y) const;

    // Waits for the worker; a closed document or an engine failure gives all-zero information.
    PageInfo FetchPageInfo(int row) const;
    // The page's stored information, fetched and stored first when its size is unknown. Waits
    // for the worker then: only for pages the view shows (their information is known) or where
    // the caller waits anyway (printing).
    const PageInfo& KnownPageInfo(int row);
    // Hands `then` the page's information on this thread: at once when known, otherwise once
    // the worker has read it (stored then). Not at all when the pages were renumbered meanwhile.
    void AskPageInfo(int row, std::function<void(const PageInfo&)> then);
    // The transformer of the page as its stored information gives it.
    CoordinatesTransformer KnownPageTransformer(int pageIndex);

    // Gives the made handles of pages first..last the transformer of their arrived information.
    void RefreshTransformers(int first, int last);
    // Tells the page's object overlays and the view that the page changed.
    void UpdatePage(int index);
    void RowsChanged(int first, int last) { m_hooks.rowsChanged(first, last); }
    void InsertingRows(int first, int last, const std::function<void()>& change) {
        m_hooks.insertingRows(first, last, change);
    }
    void RemovingRows(int first, int last, const std::function<void()>& change) {
        m_hooks.removingRows(first, last, change);
    }
    // Every edit marks the document changed; a successful save clears the flag, and so does
    // undoing the only edit made since the flag was clear.
    void SetHasChanges(bool changed) {
        if (changed) ++m_changesMarked;
        m_hooks.setHasChanges(changed);
    }
    bool HasChanges() const { return m_hooks.hasChanges(); }
    // A change the engine made to a form field: a save tells by the engine's own count whether
    // the file holds it, so it is not counted with the edits.
    void MarkFormChanged() {
        ++m_formChangesMarked;
        m_hooks.setHasChanges(true);
    }
    // How many times an edit marked the document changed so far, also while it was changed:
    // whether another came after a given one.
    std::uint64_t ChangesMarked() const { return m_changesMarked; }
    // Every change marked, an edit's or a form's: whether anything changed after a given moment.
    std::uint64_t AnyChangesMarked() const { return m_changesMarked + m_formChangesMarked; }
    // True from the moment a page operation is asked for until the last one asked has finished.
    bool IsChangingPages() const { return operations.IsBusy(); }

    using DocumentWork = std::function<void(std::shared_ptr<Pdfium::IDocument>&)>;
    // Runs `work` as a document task; `done` gets whether it ran without throwing (a failure is
    // logged with `what`) on the GUI thread. Nothing runs there once the relay's target is gone.
    void RunDocumentTaskThen(DocumentWork work, const char* what, std::function<void(bool)> done);

private:
    Hooks m_hooks;
    std::uint64_t m_changesMarked = 0;
    std::uint64_t m_formChangesMarked = 0;
};

}  // namespace Kestrix::PDF
