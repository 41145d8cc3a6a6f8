#pragma once

#include <documenthub/IPDFProvider.h>

#include <QAbstractListModel>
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

// The model of one open document: one row per page, whose sizes and images arrive
// asynchronously from the engine bridge through the page data. Lives on the GUI thread.
class PagesModel : public QAbstractListModel {
    Q_OBJECT
    Q_PROPERTY(bool hasChanges READ HasChanges NOTIFY hasChangesChanged)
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
    Q_INVOKABLE void setCurrentPageIndex(int pageIndex) { m_currentPage = pageIndex; }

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

    void SaveDocState();
    void RestoreDocState();

    bool HasChanges() const { return m_hasChanges; }
    // Every edit marks the document changed; only a successful save clears the flag.
    void SetHasChanges(bool changed);

    PageTechData& GetPageTechData() const { return *m_pageData; }

signals:
    void hasChangesChanged(bool change);
    void showDestination(int page, double x, double y);

private:
    struct FormChangeRelay;

    int pageCount() const;
    IPDFProvider::PageInfo fetchPageInfo(int row) const;
    void reportAllRowsChanged();

    const std::int64_t m_documentId;
    std::shared_ptr<IPDFProvider> m_provider;
    bool m_hasChanges = false;
    std::unique_ptr<ScaleData> m_scaleData;
    std::unique_ptr<PageTechData> m_pageData;
    std::shared_ptr<FormChangeRelay> m_formChangeRelay;
    std::shared_ptr<Settings::DocumentStateSettings> m_documentStateSettings;
    std::shared_ptr<Statistics::IFileOpenedTrackable> m_fileOpenedTracker;
    int m_currentPage = 0;
};

}  // namespace Kestrix::PDF
