#include "docengine/PageRenderer.h"

#include <glog/logging.h>

#include <atomic>

#include "EngineStop.h"
#include "FocusOverlay.h"
#include "Page.h"
#include "StoppableDevice.h"

namespace Kestrix::PDF::Pdfium {

namespace {

fz_colorspace* ColorspaceOf(fz_context* ctx, IBitmap::DibFormat format) {
    return format == IBitmap::Gray ? fz_device_gray(ctx) : fz_device_bgr(ctx);
}

// Where the bitmap lies in the picture of the whole page at its rendered size.
struct Region {
    int pageWidth;
    int pageHeight;
    int left;
    int top;
};

class PageRenderer : public IPageRenderer {
public:
    Status Render(IPage& page, IBitmap& bitmap, bool print) override {
        return RenderRegion(page, bitmap, bitmap.GetWidth(), bitmap.GetHeight(), 0, 0, print);
    }

    Status RenderRegion(IPage& page, IBitmap& bitmap, int pageWidth, int pageHeight, int left,
                        int top, bool print) override {
        const Region region{pageWidth, pageHeight, left, top};
        const bool drawn = Draw(dynamic_cast<Page*>(&page), bitmap, region, print, &m_cookie);
        m_status = drawn && !m_aborted ? Done : Failed;
        return m_status;
    }

    Status GetStatus() const override { return m_status; }

    // MuPDF polls the cookie's abort field while it draws; that is its way to stop a render.
    // Once set it stays set, so the cookie is never reset where another thread may write it.
    void Abort() override {
        m_aborted = true;
        __atomic_store_n(&m_cookie.abort, 1, __ATOMIC_RELAXED);
    }
    bool WasAborted() const override { return m_aborted; }

private:
    // A field that cannot be laid out still shows its page, without the marks.
    static FocusMarks FocusMarksOf(Page& page) {
        try {
            return FormFocusMarks(page);
        } catch (const std::exception& error) {
            LOG(WARNING) << "The form focus of page " << page.index()
                         << " is not drawn: " << error.what();
            return {};
        }
    }

    // Scales the page's rotated bounds onto the region's whole-page size, shifted so that the
    // region's corner lands on the bitmap's.
    static bool Draw(Page* page, IBitmap& bitmap, const Region& region, bool print,
                     fz_cookie* cookie) {
        const int bpp = BytesPerPixel(bitmap.GetFormat());
        if (!page || bpp == 0 || bitmap.GetWidth() <= 0 || bitmap.GetHeight() <= 0 ||
            !bitmap.GetBuffer() || region.pageWidth <= 0 || region.pageHeight <= 0)
            return false;
        const int alpha = bpp == 4 ? 1 : 0;
        fz_context* ctx = page->ctx();
        // The form focus is for the screen only.
        const FocusMarks marks = print ? FocusMarks{} : FocusMarksOf(*page);
        fz_pixmap* pixmap = nullptr;
        fz_device* device = nullptr;
        bool failed = false;
        fz_var(pixmap);
        fz_var(device);
        fz_try(ctx) {
            const fz_rect bounds = pdf_bound_page(ctx, page->page());
            const float width = bounds.x1 - bounds.x0;
            const float height = bounds.y1 - bounds.y0;
            if (width <= 0 || height <= 0) fz_throw(ctx, FZ_ERROR_GENERIC, "empty page");
            const fz_matrix ctm = fz_concat(
                fz_concat(fz_translate(-bounds.x0, -bounds.y0),
                          fz_scale(region.pageWidth / width, region.pageHeight / height)),
                fz_translate(-static_cast<float>(region.left), -static_cast<float>(region.top)));
            pixmap = fz_new_pixmap_with_data(ctx, ColorspaceOf(ctx, bitmap.GetFormat()),
                                             bitmap.GetWidth(), bitmap.GetHeight(), nullptr, alpha,
                                             bitmap.GetStride(), bitmap.GetBuffer());
            device = fz_new_draw_device(ctx, fz_identity, pixmap);
            WatchForAbort(device, cookie);
            pdf_run_page_with_usage(ctx, page->page(), device, ctm, print ? "Print" : "View",
                                    cookie);
            DrawFocusMarks(ctx, device, marks, ctm);
            fz_close_device(ctx, device);
        }
        fz_always(ctx) {
            StopWatching();
            fz_drop_device(ctx, device);
            fz_drop_pixmap(ctx, pixmap);
        }
        fz_catch(ctx) {
            failed = true;
        }
        if (failed) {
            // A render stopped on purpose is no failure of the page.
            if (fz_caught(ctx) == FZ_ERROR_ABORT)
                VLOG(10) << "Drawing page " << page->index() << " stopped";
            else
                LOG(WARNING) << "Page " << page->index()
                             << " could not be drawn: " << fz_caught_message(ctx);
            return false;
        }
        // A picture stopped while it decoded reads as cut short, not as an error.
        if (WorkStopRequested()) {
            VLOG(10) << "Drawing page " << page->index() << " stopped";
            return false;
        }
        if (cookie->errors) VLOG(10) << "Page " << page->index() << " drawn with errors";
        return true;
    }

    Status m_status = NotStarted;
    fz_cookie m_cookie{};
    std::atomic<bool> m_aborted{false};
};

}  // namespace

std::unique_ptr<IPageRenderer> CreatePageRenderer() {
    return std::make_unique<PageRenderer>();
}

}  // namespace Kestrix::PDF::Pdfium
