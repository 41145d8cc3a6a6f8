/*
 * Turns, deletes, moves and inserts pages and keeps the model's rows, handles, previews and page
 * information in step with the engine document. A request queues a step in m_operations; the step
 * sends work to the provider, and a callback on the GUI thread updates the rows and calls done().
 * The engine's work runs between BeginRenumbering and EndRenumbering, and rows change only after
 * it has answered. addFilesNow and insertPagesNow do not queue themselves: they run inside a step
 * their caller has queued.
 */
#include <documenthub/PageMoveRule.h>
#include <glog/logging.h>
#include <statistics/IFileOpenedTrackable.h>

#include <QFileInfo>
#include <algorithm>

#include "FileUtils.h"
#include "model/PageTechData.h"
#include "model/PagesModel.h"
#include "model/ThenOnGui.h"

namespace Kestrix::PDF {

namespace {

// A4 in points.
constexpr int kBlankPageWidth = 595;
constexpr int kBlankPageHeight = 842;

// std::unique drops only neighbouring duplicates, so the sort has to come first: {4, 1, 4} becomes
// {1, 4, 4} and then {1, 4}.
std::vector<int> sortedDistinct(std::vector<int> rows) {
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

}  // namespace

// Called inside the queued step, so the numbers are checked against the pages that earlier steps
// left. Bad entries are logged and dropped while the rest go on; order and duplicates stay as
// given.
std::vector<int> PagesModel::listedPages(const QVariantList& pages, const char* operation) const {
    std::vector<int> rows;
    rows.reserve(static_cast<std::size_t>(pages.size()));
    for (const QVariant& entry : pages) {
        bool ok = false;
        const int row = entry.toInt(&ok);
        if (ok && isPageIndexValid(row))
            rows.push_back(row);
        else
            LOG(ERROR) << operation << ": no page " << entry.toString().toStdString();
    }
    return rows;
}

// Handles not made yet take their position as index when they are made.
void PagesModel::renumberHandles(int from, int to) {
    // Both ends are inclusive. The lower one is raised to 0 because removeRows passes -1 after
    // deleting the first page, and an upper end of -1, in a document left without pages, makes the
    // loop do nothing.
    for (int i = std::max(from, 0); i <= to; ++i) {
        const auto position = static_cast<std::size_t>(i);
        if (Page* page = m_pageData->GetPages().Find(position)) page->SetPageIndex(i);
        if (UI::Preview* preview = m_pageData->GetPreviews().Find(position))
            preview->SetPageIndex(i);
    }
}

void PagesModel::rotatePages(const QVariantList& pages, IPDFProvider::PageRotation rotation) {
    m_operations.Add([this, pages, rotation](const SerialSteps::Done& done) {
        resetSearchResults();
        const std::vector<int> rows = listedPages(pages, "rotate pages");
        // Answers asked for before the turn carry the old size and orientation.
        m_pageData->BeginRenumbering();
        // One request goes out per listed entry, so a page listed twice is turned twice, while
        // readTurnedPages reads its information once.
        std::vector<BridgeFuture<void>> turns;
        for (const int row : rows)
            turns.push_back(
                m_provider->RotatePage(m_documentId, static_cast<std::uint32_t>(row), rotation));
        AllThenOnGui<void>(
            std::move(turns), m_relay,
            [this, pages, rows, done] { readTurnedPages(pages, rows, done); },
            [this, rows, done] {
                // Some of the turns may have succeeded before one failed, so no stored size of
                // these pages can be relied on.
                forgetPageInfos(rows);
                finishOperation("rotate pages", false);
                done();
            });
    });
}

// The turned pages' new information is read once every turn is done: the worker serves the
// information requests before the turns.
void PagesModel::readTurnedPages(const QVariantList& pages, const std::vector<int>& rows,
                                 const SerialSteps::Done& done) {
    // The callback pairs read[k] with distinct[k], so the answers must come in the order of the
    // requests below.
    const std::vector<int> distinct = sortedDistinct(rows);
    std::vector<BridgeFuture<IPDFProvider::PageInfo>> infos;
    for (const int row : distinct)
        infos.push_back(m_provider->GetPageInfo(m_documentId, static_cast<std::uint32_t>(row)));
    AllThenOnGui<IPDFProvider::PageInfo>(
        std::move(infos), m_relay,
        [this, pages, distinct, done](const std::vector<IPDFProvider::PageInfo>& read) {
            for (std::size_t k = 0; k < distinct.size(); ++k) {
                const auto position = static_cast<std::size_t>(distinct[k]);
                // The new size is stored before the handle, the preview and the view are told, so
                // that whatever they ask for next is based on the turned page.
                m_pageData->GetPagesInfo()[position] = read[k];
                // Before UpdatePage, so that the view rebuilds the page's transformer. A page
                // without a handle gets its transformer when the handle is made.
                if (Page* handle = m_pageData->GetPages().Find(position))
                    handle->MarkImageAsInvalid();
                if (UI::Preview* preview = m_pageData->GetPreviews().Find(position))
                    preview->MarkImageAsInvalid();
                UpdatePage(distinct[k]);
            }
            // Renumbering ends before pagesRotated goes out, so receivers meet a model that has
            // settled.
            finishOperation(nullptr, true);
            emit pagesRotated(pages);
            done();
        },
        [this, distinct, done] {
            // The turns themselves succeeded here and only reading the sizes failed, so the
            // document counts as changed and knownPageInfo fetches the sizes later.
            forgetPageInfos(distinct);
            finishOperation("rotate pages", true);
            done();
        });
}

// Read again when next needed.
void PagesModel::forgetPageInfos(const std::vector<int>& rows) {
    // An empty entry has no width or height, which is how knownPageInfo recognises that it must
    // ask the engine.
    for (const int row : rows)
        if (isPageIndexValid(row)) m_pageData->GetPagesInfo()[static_cast<std::size_t>(row)] = {};
}

// Ends the operation's renumbering. A failed operation (`failure` names it) may have changed
// the engine document all the same, so it marks the document changed too.
void PagesModel::finishOperation(const char* failure, bool changed) {
    // Pairs with the BeginRenumbering of the calling step, so it has to run exactly once on the
    // success path and once on the failure path.
    m_pageData->EndRenumbering();
    if (failure) {
        LOG(ERROR) << failure << ": the engine failed";
        emit unknownError();
    }
    if (changed || failure) SetHasChanges(true);
}

void PagesModel::RotatePagesRequested(const QVariantList& pages, bool clockwise) {
    LOG(INFO) << "rotate pages requested";
    rotatePages(pages,
                clockwise ? IPDFProvider::RotateClockwise : IPDFProvider::RotateCounterClockwise);
}

// Gives each listed page a half turn; the order of the pages stays as it is.
void PagesModel::ReversePagesRequested(const QVariantList& pages) {
    LOG(INFO) << __PRETTY_FUNCTION__ << ": reverse pages requested";
    rotatePages(pages, IPDFProvider::RotateHalfTurn);
}

void PagesModel::DeletePagesRequested(const QVariantList& pages) {
    LOG(INFO) << __PRETTY_FUNCTION__ << ": delete pages requested";
    m_operations.Add([this, pages](const SerialSteps::Done& done) {
        resetSearchResults();
        // Duplicates must go, or the second deletion under the same number would hit the page that
        // moved up into it.
        std::vector<int> rows = sortedDistinct(listedPages(pages, "delete pages"));
        // Returns before BeginRenumbering, so there is nothing to end; removeRows also needs at
        // least one row, as it reads rows.back().
        if (rows.empty()) return done();
        // Largest first: each deletion leaves the smaller indexes in place.
        std::reverse(rows.begin(), rows.end());
        m_pageData->BeginRenumbering();
        ThenOnGui(
            m_provider->DeletePages(m_documentId, IPDFProvider::PageList(rows.begin(), rows.end())),
            m_relay,
            [this, rows, done] {
                // The same descending list went to the engine, so the model removes exactly the
                // rows the engine deleted.
                removeRows(rows);
                finishOperation(nullptr, true);
                done();
            },
            [this, done] {
                finishOperation("delete pages", false);
                done();
            });
    });
}

// `rows` largest first.
void PagesModel::removeRows(const std::vector<int>& rows) {
    auto& handles = m_pageData->GetPages();
    auto& previews = m_pageData->GetPreviews();
    auto& infos = m_pageData->GetPagesInfo();
    for (const int row : rows) {
        // Each row gets its own begin and end pair because the rows need not be adjacent. Deleting
        // 5 and 2 of eight pages removes row 5, then row 2, and neither number has shifted by the
        // time it is used.
        beginRemoveRows(QModelIndex(), row, row);
        const auto position = static_cast<std::size_t>(row);
        // An item still holding a removed handle must not release or request under an
        // index that now belongs to another page.
        if (Page* handle = handles.Find(position)) handle->ResetPage();
        handles.Erase(position);
        if (UI::Preview* preview = previews.Find(position)) {
            // With the index at -1 first, invalidating the picture cannot start a render request;
            // ResetData then drops the callbacks for whoever still holds a copy.
            preview->SetPageIndex(-1);
            preview->ResetData();
        }
        previews.Erase(position);
        // The page information is a plain list by position, so erasing here shifts the later
        // entries down along with their rows.
        infos.erase(infos.begin() + static_cast<std::ptrdiff_t>(row));
        endRemoveRows();
    }
    // The last entry is the smallest deleted row, and pages before it kept their numbers. After
    // deleting 5 and 2 of eight pages, positions 1 to 5 are gone through; position 1 merely gets
    // its own number again.
    renumberHandles(rows.back() - 1, pageCount() - 1);
}

void PagesModel::MovePages(const QVariantList& pages, int to) {
    m_operations.Add([this, pages, to](const SerialSteps::Done& done) {
        // `to` may equal the page count, which means behind the last page. The test sits inside
        // the step because earlier steps may have changed the count.
        if (to < 0 || to > pageCount()) return done();
        resetSearchResults();
        // Sorting makes front() and back() the smallest and largest row, and hands the engine a
        // rising list whatever order the pages were picked in.
        const std::vector<int> rows = sortedDistinct(listedPages(pages, "move pages"));
        if (rows.empty()) return done();
        const IPDFProvider::PageList indexes(rows.begin(), rows.end());
        const int count = static_cast<int>(rows.size());
        // The rows from start to end cover every position whose content may differ. Moving {1, 2}
        // to 5 among ten pages gives 1 to 7; moving {7, 8} to 2 gives 2 to 8. Moving to 10 would
        // reach past the end, so the range stops at row 9.
        const int start = std::min(rows.front(), to);
        const int end = std::min(std::max(to + count, rows.back()), pageCount() - 1);
        // Worked out from the same list and target that the engine receives, for the UpdatePage
        // call once the move is done.
        const int landed =
            static_cast<int>(MoveInsertionIndex(indexes, static_cast<std::uint32_t>(to)));
        m_pageData->BeginRenumbering();
        ThenOnGui(
            m_provider->MovePages(m_documentId, indexes, static_cast<std::uint32_t>(to)), m_relay,
            [this, start, end, landed, done] {
                // The handles stay at their positions; the content behind them changed.
                for (int i = start; i <= end; ++i)
                    m_pageData->GetPagesInfo()[static_cast<std::size_t>(i)] = {};
                renumberHandles(start, end);
                finishOperation(nullptr, true);
                // An empty role list tells the views that every role of these rows may have
                // changed.
                emit dataChanged(index(start), index(end), {});
                UpdatePage(landed);
                done();
            },
            [this, done] {
                finishOperation("move pages", false);
                done();
            });
    });
}

void PagesModel::AddBlankPage(int at) {
    m_operations.Add([this, at](const SerialSteps::Done& done) {
        // `at` equal to the page count is allowed and appends the page.
        if (at < 0 || at > pageCount()) return done();
        resetSearchResults();
        m_pageData->BeginRenumbering();
        ThenOnGui(
            m_provider->AddBlankPage(m_documentId, static_cast<std::uint32_t>(at), kBlankPageWidth,
                                     kBlankPageHeight),
            m_relay,
            [this, at, done] {
                // Rows are added only after the engine has the page, so a failed request leaves
                // the model as it was.
                insertRows(at, 1);
                finishOperation(nullptr, true);
                done();
            },
            [this, done] {
                finishOperation("add a blank page", false);
                done();
            });
    });
}

// `count` must be at least 1, since the row range is inclusive: at 3 with count 2 announces rows 3
// and 4, and the pages from 5 on get new numbers. That happens before endInsertRows, so views
// reacting to it find handles with the right index.
void PagesModel::insertRows(int at, int count) {
    beginInsertRows(QModelIndex(), at, at + count - 1);
    for (int k = 0; k < count; ++k) m_pageData->AddPage(at + k);
    renumberHandles(at + count, pageCount() - 1);
    endInsertRows();
}

// Runs `then` once the steps queued before it are through. done() follows as soon as `then`
// returns, so work that `then` merely starts is not waited for.
void PagesModel::AfterPageOperations(std::function<void()> then) {
    m_operations.Add([then = std::move(then)](const SerialSteps::Done& done) {
        then();
        done();
    });
}

// Queues the import as a step of its own. `inserted` may be empty, and it is called before done(),
// so it runs while this step still holds the queue.
void PagesModel::CopyPagesFrom(const std::int64_t& sourceId, int at, Inserted inserted) {
    m_operations.Add([this, sourceId, at, inserted](const SerialSteps::Done& done) {
        insertPagesNow(sourceId, at, [inserted, done](int count) {
            if (inserted) inserted(count);
            done();
        });
    });
}

// Callers must already be inside a step. `inserted` receives the number of pages that really came
// in, 0 when the position or the source is unusable, and callers rely on it to go on.
void PagesModel::insertPagesNow(std::int64_t sourceId, int at, const Inserted& inserted) {
    if (at < 0 || at > pageCount()) {
        LOG(ERROR) << "Cannot insert pages at " << at << " of " << pageCount();
        return inserted(0);
    }
    resetSearchResults();
    const int count = m_provider->GetPageCount(sourceId);
    // An empty or closed source inserts nothing, and an empty row range is no range at all.
    if (count <= 0) {
        LOG(WARNING) << "No pages to insert from document " << sourceId;
        return inserted(0);
    }
    // Taken before the import so that the growth can be measured: 10 pages before, 4 in the source
    // and 12 afterwards means 2 were added.
    const int before = m_provider->GetPageCount(m_documentId);
    m_pageData->BeginRenumbering();
    const auto imported = [this, at, count, before, inserted] {
        // An import the engine refused inserts nothing; the rows follow the engine document.
        const int added = std::clamp(m_provider->GetPageCount(m_documentId) - before, 0, count);
        if (added > 0) insertRows(at, added);
        m_pageData->EndRenumbering();
        if (added > 0) SetHasChanges(true);
        inserted(added);
    };
    // Success and failure share one callback, because a failed import may still have added pages
    // and the count tells.
    ThenOnGui(m_provider->ImportAllPages(sourceId, m_documentId, at), m_relay, imported, imported);
}

void PagesModel::appendFiles(QVariantMap infoOpening) {
    appendFilesAfter(std::move(infoOpening), pageCount());
}

void PagesModel::appendFilesAfter(QVariantMap infoOpening, int index) {
    // take() removes the list from the map, so the details passed on for each file no longer carry
    // it.
    const QList<QUrl> urls = Util::GetPrepareFilePathUrls(infoOpening.take("urls"));
    m_operations.Add([this, urls, index, infoOpening](const SerialSteps::Done& done) {
        addFilesNow(urls, index, m_askPassword, infoOpening,
                    [this, done](const std::vector<AddFailure>& failures) {
                        for (const AddFailure& failure : failures) {
                            if (failure.passwordDeclined) continue;  // the user's own choice
                            emit appendError(failure.file.isLocalFile() ? failure.file.toLocalFile()
                                                                        : failure.file.toString());
                        }
                        done();
                    });
    });
}

// The files' pages go in one file after the other, each after the pages of the one before.
struct PagesModel::FilesToAdd {
    QList<QUrl> files;
    // Position in `files` of the file to open next.
    int next = 0;
    // Where the first page goes; it stays fixed, so position - index is the number of pages added
    // so far.
    int index = 0;
    // Where the next file's pages go; it grows by what each file really added.
    int position = 0;
    AskPassword ask;
    QVariantMap infoOpening;
    std::vector<AddFailure> failures;
    std::function<void(const std::vector<AddFailure>&)> done;
};

void PagesModel::addFilesNow(const QList<QUrl>& files, int index, const AskPassword& ask,
                             QVariantMap infoOpening,
                             std::function<void(const std::vector<AddFailure>&)> done) {
    LOG(INFO) << "Append files";
    if (index < 0 || index > pageCount()) {
        LOG(ERROR) << "Cannot append files at " << index << " of " << pageCount();
        return done({});
    }
    resetSearchResults();
    // Shared, since the callbacks that carry the work from file to file outlive this call.
    auto adding = std::make_shared<FilesToAdd>(
        FilesToAdd{files, 0, index, index, ask, std::move(infoOpening), {}, std::move(done)});
    addNextFile(adding);
}

// Works as a loop made of callbacks: each file is opened, inserted and closed before the next
// begins, which keeps `position` correct.
void PagesModel::addNextFile(const std::shared_ptr<FilesToAdd>& adding) {
    if (adding->next >= adding->files.size()) {
        // One signal covers the whole run. Starting at 5, files that add 3 and 2 pages give
        // pagesInserted(5, 5); nothing is sent when no page came in.
        if (adding->position > adding->index)
            emit pagesInserted(adding->index, adding->position - adding->index);
        return adding->done(adding->failures);
    }
    // The counter moves on before the file is opened, so a file that fails is passed over and not
    // tried again.
    const QUrl url = adding->files[adding->next++];
    const auto failed = [adding, url](AddFailure failure) {
        LOG(WARNING) << "Cannot add " << url.toString().toStdString() << ": "
                     << failure.problem.toStdString();
        adding->failures.push_back(std::move(failure));
    };
    OpenFileToAddThen(m_provider, url, adding->ask, m_relay,
                      [this, adding, url, failed](const FileToAdd& opened) {
                          if (opened.documentId < 0) {
                              failed(AddFailure{url, opened.problem, opened.passwordDeclined});
                              return addNextFile(adding);
                          }
                          insertOpenedFile(adding, url, opened, failed);
                      });
}

void PagesModel::insertOpenedFile(const std::shared_ptr<FilesToAdd>& adding, const QUrl& url,
                                  const FileToAdd& opened,
                                  const std::function<void(AddFailure)>& failed) {
    VLOG(30) << "Import after: " << adding->position;
    // Read while the document is open, to be compared with the number of pages inserted.
    const int count = m_provider->GetPageCount(opened.documentId);
    insertPagesNow(
        opened.documentId, adding->position,
        [this, adding, url, opened, count, failed](int inserted) {
            QVariantMap& info = adding->infoOpening;
            info["url"] = url;
            info["documentId"] = QVariant::fromValue<qint64>(opened.documentId);
            info["passwordGiven"] = !opened.password.empty();
            // The tracker learns only of files that contributed pages, and is told whether a
            // password was used, not which.
            if (m_fileOpenedTracker && inserted > 0) m_fileOpenedTracker->TrackFileOpened(info);
            // The source has to stay open until the import has ended, so it is closed here and not
            // right after the request.
            m_provider->CloseDoument(opened.documentId);
            adding->position += inserted;
            if (inserted < count)
                failed(AddFailure{url, tr("Not all pages of the file could be copied."), false});
            addNextFile(adding);
        });
}

int PagesModel::GetPagesCount() const {
    const int count = pageCount();
    // Without rows the engine is asked, which also gives an answer before the model has been
    // filled.
    return count > 0 ? count : m_provider->GetPageCount(m_documentId);
}

// `row` must be valid, as nothing is checked here. The reference points into the stored list, so
// copy what you need before pages are added or removed.
const IPDFProvider::PageInfo& PagesModel::knownPageInfo(int row) {
    PageTechData::PageInfo& info = m_pageData->GetPagesInfo()[static_cast<std::size_t>(row)];
    if (!(info.size.width > 0 && info.size.height > 0)) info = fetchPageInfo(row);
    return info;
}

Size PagesModel::GetPageSize(unsigned page) {
    // A negative number converted to unsigned becomes very large and is turned away by this same
    // test.
    if (page >= static_cast<unsigned>(pageCount())) {
        LOG(ERROR) << "GetPageSize: no page " << page;
        return {};
    }
    return knownPageInfo(static_cast<int>(page)).size;
}

// `then` gets a null image when the page is not valid, when drawing fails or when the pages
// changed meanwhile, so it has to cope with one.
void PagesModel::RequestPageCustomImage(int page, const QSize& size,
                                        std::function<void(const QImage&)> then) {
    if (!isPageIndexValid(page)) return then({});
    // A picture of the page the index names once pages have changed is of no use.
    const std::uint64_t generation = m_pageData->Generation();
    const auto drawn = [this, generation, then](const QImage& image) {
        then(generation == m_pageData->Generation() ? image : QImage());
    };
    ThenOnGui<QImage>(m_provider->GeneratePageImage(m_documentId, static_cast<std::uint32_t>(page),
                                                    size.width(), size.height()),
                      m_relay, drawn, [then] { then({}); });
}

}  // namespace Kestrix::PDF
