/*
 * Queues page edits and carries them out. Most Submit methods pass a queue, the task and a lambda
 * naming the method that does the edit, and return a future for it. An edit looks its document up
 * by id when it runs, not when it is queued, and returns without a change if the document is gone.
 * Page numbers and insertion indexes are checked inside Guarded before the edit; a request refused
 * there returns normally, so its void future does not tell it from a completed one.
 */
#include <glog/logging.h>

#include <algorithm>

#include "Guarded.h"
#include "HubImpl.h"
#include "PageLists.h"
#include "docengine/PageImporter.h"

namespace Kestrix::PDF {

BridgeFuture<void> DocumentHub::Impl::SubmitRotation(const RotationPageTask& task) {
    return Submit<void>(m_rotations, task, [this](const RotationPageTask& t) { RotatePage(t); });
}

// Queues a caller's own function instead of a fixed edit. The document is looked up when the task
// runs, and the task is called even if the lookup gives null, so it must test the pointer. An
// exception it throws is kept in the packaged_task and does not reach the thread that runs it.
void DocumentHub::Impl::SubmitDocumentTask(DocumentId id, DocumentTask&& task) {
    std::packaged_task<void()> work([this, id, task = std::move(task)]() mutable {
        std::shared_ptr<Pdfium::IDocument> document = FindDocument(id);
        task(document);
    });
    {
        std::lock_guard<std::mutex> guard(m_lock);
        // The sequence number is drawn under the same lock as the insertion, so the order in the
        // list agrees with the numbers.
        m_documentTasks.push_back({id, std::move(work), ++m_nextSequence});
    }
    // The task is already listed before running work is interrupted and the worker woken, so
    // whoever looks next finds it.
    InterruptRunningWork(id);
    Wake();
}

BridgeFuture<void> DocumentHub::Impl::SubmitImport(ImportPageTask task) {
    return Submit<void>(m_imports, std::move(task),
                        [this](const ImportPageTask& t) { ImportPages(t); });
}

BridgeFuture<void> DocumentHub::Impl::SubmitMove(MovePagesTask task) {
    return Submit<void>(m_moves, std::move(task), [this](const MovePagesTask& t) { MovePages(t); });
}

BridgeFuture<void> DocumentHub::Impl::SubmitDelete(DeletePagesTask task) {
    return Submit<void>(m_deletions, std::move(task),
                        [this](const DeletePagesTask& t) { DeletePages(t); });
}

BridgeFuture<void> DocumentHub::Impl::SubmitBlankPage(const BlankPageTask& task) {
    return Submit<void>(m_blankPages, task, [this](const BlankPageTask& t) { AddBlankPage(t); });
}

void DocumentHub::Impl::RotatePage(const RotationPageTask& task) {
    const std::shared_ptr<Pdfium::IDocument> document = FindDocument(task.documentId);
    if (!document) return;
    Guarded("RotatePage", [&] {
        document->FlushChanges();
        if (!PageExists(*document, task.page)) {
            LOG(WARNING) << "RotatePage: no page " << task.page;
            return;
        }
        const std::shared_ptr<Pdfium::IPage> page = document->GetPage(task.page);
        const int current = page->GetRotation();
        const int request = task.rotation;
        // The request indexes a table of three entries, so a value outside 0 to 2 must stop here.
        if (current < 0 || current > 3 || request < 0 || request > 2) return;
        // Request 0 adds one quarter turn, 1 adds three, which equals one turn back, and 2 adds a
        // half turn. Adding three instead of subtracting one keeps the sum from going negative
        // before the modulo: from 0, request 1 gives 3; from 3, request 0 gives 4 % 4 = 0.
        static const int kQuarterTurnsAdded[] = {1, 3, 2};
        page->SetRotation(
            static_cast<Pdfium::IPage::Rotation>((current + kQuarterTurnsAdded[request]) % 4));
    });
}

void DocumentHub::Impl::ImportPages(const ImportPageTask& task) {
    const std::shared_ptr<Pdfium::IDocument> source = FindDocument(task.sourceId);
    const std::shared_ptr<Pdfium::IDocument> destination = FindDocument(task.destinationId);
    if (!source || !destination) {
        LOG(ERROR) << "One of documents for copy/paste is undefined";
        return;
    }
    Guarded("ImportPages", [&] {
        // The index is checked against the destination and the page list against the source. An
        // index equal to the page count is allowed and means appending. With allPages set the list
        // is not looked at.
        if (task.index < 0 || task.index > destination->GetPageCount() ||
            (!task.allPages && !AllPagesExist(*source, task.pages))) {
            LOG(WARNING) << "ImportPages: pages or insertion index outside the documents";
            return;
        }
        const std::unique_ptr<Pdfium::IPageImporter> importer = Pdfium::CreatePageImporter();
        if (task.allPages)
            importer->ImportAllPages(*source, *destination, task.index);
        else
            importer->ImportPages(*source, *destination, task.pages, task.index);
    });
}

void DocumentHub::Impl::MovePages(const MovePagesTask& task) {
    const std::shared_ptr<Pdfium::IDocument> document = FindDocument(task.documentId);
    if (!document || task.pages.empty()) return;
    Guarded("MovePages", [&] {
        // MoveInsertionIndex needs a sorted list without duplicates, so the order in which the
        // task names the pages is lost here.
        const PageList pages = SortedUnique(task.pages);
        if (!AllPagesExist(*document, pages) ||
            task.target > static_cast<std::uint32_t>(document->GetPageCount())) {
            LOG(WARNING) << "MovePages: pages or target outside the document";
            return;
        }
        document->FlushChanges();
        // The target counts pages before the move, the engine's index those that stay: moving
        // pages 0 and 1 of 5 to target 5 passes 3, the end of the remaining three.
        document->MovePages(pages, MoveInsertionIndex(pages, task.target));
    });
}

void DocumentHub::Impl::DeletePages(const DeletePagesTask& task) {
    const std::shared_ptr<Pdfium::IDocument> document = FindDocument(task.documentId);
    if (!document) return;
    Guarded("DeletePages", [&] {
        // The whole list is checked before the first deletion, so one page out of range refuses
        // the request instead of leaving it half done.
        if (!DeletionsValid(document->GetPageCount(), task.pages)) {
            LOG(WARNING) << "DeletePages: a page outside the document";
            return;
        }
        for (const std::uint32_t page : task.pages) document->DeletePage(page);
    });
}

void DocumentHub::Impl::AddBlankPage(const BlankPageTask& task) {
    const std::shared_ptr<Pdfium::IDocument> document = FindDocument(task.documentId);
    if (!document) return;
    Guarded("AddBlankPage", [&] {
        // An index equal to the page count passes and puts the new page last; a zero or negative
        // side is refused.
        if (task.width <= 0 || task.height <= 0 ||
            task.index > static_cast<std::uint32_t>(document->GetPageCount())) {
            LOG(WARNING) << "AddBlankPage: bad size " << task.width << "x" << task.height
                         << " or index " << task.index;
            return;
        }
        document->InsertBlankPage(task.index, task.width, task.height);
    });
}

}  // namespace Kestrix::PDF
