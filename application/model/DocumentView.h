#pragma once

#include <QObject>
#include <memory>

#include "model/PageSizeRules.h"

namespace Kestrix::PDF::Settings {
class DocumentStateSettings;
}

namespace Kestrix::PDF {

class DocumentContext;

// How the document's pages are shown: the zoom and scales behind the sizes its rows answer,
// whether its images are held (a hidden tab, a zoom not chosen yet), the page shown as current,
// and the page a reopened document goes back to.
class DocumentView : public QObject {
    Q_OBJECT
public:
    DocumentView(DocumentContext& context,
                 std::shared_ptr<Settings::DocumentStateSettings> documentStateSettings);

    // The sizes the rows answer; the "current" ones at the zoom.
    int GetPageWidth(int row) const;
    int GetPageHeight(int row) const;
    int GetPageCurrentWidth(int row) const;
    int GetPageCurrentHeight(int row) const;

    void SetContentScale(int percent);
    void SetScreenScale(double screenScale);
    void SetDotsPerInchMultiplier(double multiplier);
    const ScaleValues& GetScaleData() const;

    // A document in a hidden tab holds no page or thumbnail images: they are let go when it is
    // hidden and asked for again, for what its views show, when it is shown. New models are shown.
    void SetShown(bool shown);
    // A document opening in a new tab draws nothing until its view has chosen the zoom its pages
    // are first shown at (a fit waits for the page sizes): a page drawn at the zoom before would
    // be drawn twice. The view's call then asks for the pages before the thumbnails.
    void HoldImagesUntilZoomChosen();
    void ZoomChosen();

    int GetCurrentPageIndex() const { return m_currentPage; }
    // The page the view shows as current.
    void SetCurrentPageIndex(int pageIndex);
    void SaveDocState();
    void RestoreDocState();
    // Shows the page a reopened document goes back to once the sizes before it are known.
    void ShowPendingDestination();

signals:
    void showDestination(int page, double x, double y);

private:
    // The size the roles answer for the row; null for a row outside the pages or while no
    // page's size is known.
    const Pdfium::Size* sizeForRole(int row) const;
    void reportAllRowsChanged();

    // Width and height of a page whose size nobody knows yet.
    static constexpr int kPlaceholderSide = 1024;

    DocumentContext& m_context;
    std::shared_ptr<Settings::DocumentStateSettings> m_documentStateSettings;
    bool m_shown = true;
    bool m_imagesHeld = false;
    int m_currentPage = 0;
    // The page a reopened document goes back to, until the view has shown it: a view still
    // being made reports its first page meanwhile, and that is no page the user chose.
    int m_restoredPage = -1;
    int m_pendingDestination = -1;  // the page to show once the sizes before it are known
};

}  // namespace Kestrix::PDF
