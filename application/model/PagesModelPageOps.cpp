#include <documenthub/PageMoveRule.h>
#include <glog/logging.h>
#include <statistics/IFileOpenedTrackable.h>

#include <QFileInfo>
#include <algorithm>

#include "FileUtils.h"
#include "model/PageTechData.h"
#include "model/PagesModel.h"

namespace Kestrix::PDF {

namespace {

// A4 in points.
constexpr int kBlankPageWidth = 595;
constexpr int kBlankPageHeight = 842;

std::vector<int> sortedDistinct(std::vector<int> rows) {
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

}  // namespace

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
    for (int i = std::max(from, 0); i <= to; ++i) {
        const auto position = static_cast<std::size_t>(i);
        if (Page* page = m_pageData->GetPages().Find(position)) page->SetPageIndex(i);
        if (UI::Preview* preview = m_pageData->GetPreviews().Find(position))
            preview->SetPageIndex(i);
    }
}

void PagesModel::rotatePages(const QVariantList& pages, IPDFProvider::PageRotation rotation) {
    resetSearchResults();
    {
        // Answers computed before the turn carry the old size and orientation.
        PageTechData::RenumberingScope scope(*m_pageData);
        for (const int row : listedPages(pages, "rotate pages")) {
            const auto page = static_cast<std::uint32_t>(row);
            const auto position = static_cast<std::size_t>(row);
            m_provider->RotatePage(m_documentId, page, rotation).get();
            m_pageData->GetPagesInfo()[position] =
                m_provider->GetPageInfo(m_documentId, page).get();
            // Before UpdatePage, so that the view rebuilds the page's transformer. A page without
            // a handle gets its transformer when the handle is made.
            if (Page* handle = m_pageData->GetPages().Find(position)) handle->MarkImageAsInvalid();
            if (UI::Preview* preview = m_pageData->GetPreviews().Find(position))
                preview->MarkImageAsInvalid();
            UpdatePage(row);
        }
    }
    SetHasChanges(true);
}

void PagesModel::RotatePagesRequested(const QVariantList& pages, bool clockwise) {
    LOG(INFO) << "rotate pages requested";
    rotatePages(pages,
                clockwise ? IPDFProvider::RotateClockwise : IPDFProvider::RotateCounterClockwise);
}

void PagesModel::ReversePagesRequested(const QVariantList& pages) {
    LOG(INFO) << __PRETTY_FUNCTION__ << ": reverse pages requested";
    rotatePages(pages, IPDFProvider::RotateHalfTurn);
}

void PagesModel::DeletePagesRequested(const QVariantList& pages) {
    LOG(INFO) << __PRETTY_FUNCTION__ << ": delete pages requested";
    resetSearchResults();
    std::vector<int> rows = sortedDistinct(listedPages(pages, "delete pages"));
    if (rows.empty()) return;
    std::reverse(rows.begin(), rows.end());
    {
        PageTechData::RenumberingScope scope(*m_pageData);
        // Largest first: each deletion leaves the smaller indexes in place.
        m_provider->DeletePages(m_documentId, IPDFProvider::PageList(rows.begin(), rows.end()))
            .get();
        auto& handles = m_pageData->GetPages();
        auto& previews = m_pageData->GetPreviews();
        auto& infos = m_pageData->GetPagesInfo();
        for (const int row : rows) {
            beginRemoveRows(QModelIndex(), row, row);
            const auto position = static_cast<std::size_t>(row);
            // An item still holding a removed handle must not release or request under an
            // index that now belongs to another page.
            if (Page* handle = handles.Find(position)) handle->ResetPage();
            handles.Erase(position);
            if (UI::Preview* preview = previews.Find(position)) {
                preview->SetPageIndex(-1);
                preview->ResetData();
            }
            previews.Erase(position);
            infos.erase(infos.begin() + static_cast<std::ptrdiff_t>(row));
            endRemoveRows();
        }
        renumberHandles(rows.back() - 1, pageCount() - 1);
    }
    SetHasChanges(true);
}

void PagesModel::MovePages(const QVariantList& pages, int to) {
    if (to < 0 || to > pageCount()) return;
    resetSearchResults();
    const std::vector<int> rows = sortedDistinct(listedPages(pages, "move pages"));
    if (rows.empty()) return;
    const IPDFProvider::PageList indexes(rows.begin(), rows.end());
    const int count = static_cast<int>(rows.size());
    const int first = rows.front();
    const int last = rows.back();
    const int start = std::min(first, to);
    const int end = std::min(std::max(to + count, last), pageCount() - 1);
    {
        PageTechData::RenumberingScope scope(*m_pageData);
        m_provider->MovePages(m_documentId, indexes, static_cast<std::uint32_t>(to)).get();
        // The handles stay at their positions; the content behind them changed.
        for (int i = start; i <= end; ++i)
            m_pageData->GetPagesInfo()[static_cast<std::size_t>(i)] = {};
        renumberHandles(start, end);
    }
    emit dataChanged(index(start), index(end), {});
    UpdatePage(static_cast<int>(MoveInsertionIndex(indexes, static_cast<std::uint32_t>(to))));
    SetHasChanges(true);
}

void PagesModel::AddBlankPage(int at) {
    if (at < 0 || at > pageCount()) return;
    resetSearchResults();
    {
        PageTechData::RenumberingScope scope(*m_pageData);
        m_provider
            ->AddBlankPage(m_documentId, static_cast<std::uint32_t>(at), kBlankPageWidth,
                           kBlankPageHeight)
            .get();
        beginInsertRows(QModelIndex(), at, at);
        m_pageData->AddPage(at);
        renumberHandles(at + 1, pageCount() - 1);
        endInsertRows();
    }
    SetHasChanges(true);
}

void PagesModel::CopyPagesFrom(const std::int64_t& sourceId, int at) {
    if (at < 0 || at > pageCount()) {
        LOG(ERROR) << "Cannot insert pages at " << at << " of " << pageCount();
        return;
    }
    resetSearchResults();
    const int count = m_provider->GetPageCount(sourceId);
    // An empty or closed source inserts nothing, and an empty row range is no range at all.
    if (count <= 0) {
        LOG(WARNING) << "No pages to insert from document " << sourceId;
        return;
    }
    {
        PageTechData::RenumberingScope scope(*m_pageData);
        m_provider->ImportAllPages(sourceId, m_documentId, at).get();
        beginInsertRows(QModelIndex(), at, at + count - 1);
        for (int k = 0; k < count; ++k) m_pageData->AddPage(at + k);
        renumberHandles(at + count, pageCount() - 1);
        endInsertRows();
    }
    SetHasChanges(true);
}

void PagesModel::appendFiles(QVariantMap infoOpening) {
    appendFilesAfter(std::move(infoOpening), pageCount());
}

void PagesModel::appendFilesAfter(QVariantMap infoOpening, int index) {
    LOG(INFO) << "Append files";
    if (index < 0 || index > pageCount()) {
        LOG(ERROR) << "Cannot append files at " << index << " of " << pageCount();
        return;
    }
    resetSearchResults();
    const QList<QUrl> urls = Util::GetPrepareFilePathUrls(infoOpening.take("urls"));
    int position = index;
    for (const QUrl& url : urls) {
        // Pages of files appended so far stay; later files are not tried.
        if (!appendFile(infoOpening, url, position)) return;
    }
    emit pagesInserted(index, position - index);
}

bool PagesModel::appendFile(QVariantMap& infoOpening, const QUrl& url, int& position) {
    const QString local = url.toLocalFile();
    if (local.isEmpty() || !QFileInfo::exists(local)) {
        emit appendError(local);
        return false;
    }
    const IPDFProvider::OpenDocInfo opened =
        m_provider->OpenDocument(ioPath(local.toStdString()), "").get();
    if (opened.documentId < 0) {
        emit appendError(local);
        return false;
    }
    LOG(ERROR) << "Import after: " << position;
    CopyPagesFrom(opened.documentId, position);
    const int count = m_provider->GetPageCount(opened.documentId);
    infoOpening["url"] = url;
    infoOpening["documentId"] = QVariant::fromValue<qint64>(opened.documentId);
    if (m_fileOpenedTracker) m_fileOpenedTracker->TrackFileOpened(infoOpening);
    m_provider->CloseDoument(opened.documentId);
    position += std::max(count, 0);
    return true;
}

int PagesModel::GetPagesCount() const {
    const int count = pageCount();
    return count > 0 ? count : m_provider->GetPageCount(m_documentId);
}

const IPDFProvider::PageInfo& PagesModel::knownPageInfo(int row) {
    PageTechData::PageInfo& info = m_pageData->GetPagesInfo()[static_cast<std::size_t>(row)];
    if (!(info.size.width > 0 && info.size.height > 0)) info = fetchPageInfo(row);
    return info;
}

Size PagesModel::GetPageSize(unsigned page) {
    if (page >= static_cast<unsigned>(pageCount())) {
        LOG(ERROR) << "GetPageSize: no page " << page;
        return {};
    }
    return knownPageInfo(static_cast<int>(page)).size;
}

QImage PagesModel::GetPageCustomImage(int page, const QSize& size) {
    if (!isPageIndexValid(page)) return {};
    return m_provider
        ->GeneratePageImage(m_documentId, static_cast<std::uint32_t>(page), size.width(),
                            size.height())
        .get();
}

}  // namespace Kestrix::PDF
