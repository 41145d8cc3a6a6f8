/*
 * Collects page notifications so that a test can wait for them and inspect them afterwards. The
 * callbacks append under m_lock and wake any waiting thread, so they may arrive on a thread other
 * than the test's. Readers receive copies made under the same lock, which stay unchanged while
 * further notifications come in.
 */
#pragma once

#include <condition_variable>
#include <mutex>
#include <tuple>
#include <vector>

#include "SanitizerSlowdown.h"
#include "documenthub/IPageInfoObserver.h"

namespace Folvex::Test {

// Records every notification it receives, in order.
class RecordingObserver : public Kestrix::PDF::IPageInfoObserver {
public:
    struct Image {
        std::int64_t documentId;
        std::uint32_t page;
        ViewType viewType;
        // QImage shares its pixels between copies, so returning the whole list does not duplicate
        // the image data.
        QImage image;
    };
    struct Info {
        std::int64_t documentId;
        std::uint32_t page;
        Kestrix::PDF::Size size;
        Kestrix::PDF::Pdfium::IPage::Rotation rotation;
        Kestrix::PDF::Rect rect;
    };

    void OnPageInfoExtracted(std::int64_t documentId, std::uint32_t page,
                             const Kestrix::PDF::Size& size,
                             const Kestrix::PDF::Pdfium::IPage::Rotation& rotation,
                             const Kestrix::PDF::Rect& rect) override {
        std::lock_guard<std::mutex> guard(m_lock);
        m_infos.push_back({documentId, page, size, rotation, rect});
        m_changed.notify_all();
    }

    void OnPageImageRendered(std::int64_t documentId, std::uint32_t page, ViewType viewType,
                             const QImage& image) override {
        std::lock_guard<std::mutex> guard(m_lock);
        m_images.push_back({documentId, page, viewType, image});
        m_changed.notify_all();
    }

    // Waits (bounded) until `count` images arrived; returns what arrived.
    std::vector<Image> WaitForImages(size_t count) {
        std::unique_lock<std::mutex> guard(m_lock);
        // The count covers everything since construction: after three images, waiting for a fourth
        // means passing 4. On a timeout the list is shorter than asked, so callers check its size.
        m_changed.wait_for(guard, std::chrono::seconds(60 * kSanitizerSlowdown),
                           [&] { return m_images.size() >= count; });
        return m_images;
    }
    std::vector<Info> WaitForInfos(size_t count) {
        std::unique_lock<std::mutex> guard(m_lock);
        m_changed.wait_for(guard, std::chrono::seconds(60 * kSanitizerSlowdown),
                           [&] { return m_infos.size() >= count; });
        return m_infos;
    }
    // Returns at once with what has arrived so far, which suits checks that nothing more came.
    std::vector<Image> Images() {
        std::lock_guard<std::mutex> guard(m_lock);
        return m_images;
    }
    std::vector<Info> Infos() {
        std::lock_guard<std::mutex> guard(m_lock);
        return m_infos;
    }

private:
    std::mutex m_lock;
    // Shared by both lists; a waiter woken by the other kind of notification tests its own count
    // again and goes on waiting.
    std::condition_variable m_changed;
    std::vector<Image> m_images;
    std::vector<Info> m_infos;
};

}  // namespace Folvex::Test
