#include "PixelMemory.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace Kestrix::PDF {

namespace {

constexpr std::size_t kHugePage = std::size_t(2) << 20;

// Pixel memory from its own mapping. A page image spans megabytes; on machines where a page
// fault is dear (virtual machines) touching it 4 KiB at a time took longer than drawing the page,
// so a mapping of whole 2 MiB units is laid on 2 MiB bounds and asked for as huge pages. It is
// rounded up only when that wastes little; smaller images keep plain pages.
class PixelBlock {
public:
    explicit PixelBlock(std::size_t bytes) {
        const std::size_t rounded = (bytes + kHugePage - 1) / kHugePage * kHugePage;
        const bool huge = bytes >= kHugePage && rounded - bytes <= bytes / 8;
        m_length = huge ? rounded : bytes;
        const std::size_t reserved = huge ? m_length + kHugePage : m_length;
        void* mapped =
            mmap(nullptr, reserved, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (mapped == MAP_FAILED) return;
        auto* start = static_cast<uchar*>(mapped);
        if (huge) {
            const auto address = reinterpret_cast<std::uintptr_t>(start);
            auto* aligned = reinterpret_cast<uchar*>((address + kHugePage - 1) & ~(kHugePage - 1));
            const std::size_t head = static_cast<std::size_t>(aligned - start);
            if (head > 0) munmap(start, head);
            if (reserved - head > m_length) munmap(aligned + m_length, reserved - head - m_length);
            start = aligned;
            madvise(start, m_length, MADV_HUGEPAGE);
        }
        m_data = start;
    }
    ~PixelBlock() {
        if (m_data) munmap(m_data, m_length);
    }
    PixelBlock(const PixelBlock&) = delete;
    PixelBlock& operator=(const PixelBlock&) = delete;

    uchar* Data() const { return m_data; }

private:
    uchar* m_data = nullptr;
    std::size_t m_length = 0;
};

// Released buffers kept for reuse, at most kKeptBytes of them; the oldest go first.
class PixelMemoryPool {
public:
    static constexpr std::size_t kKeptBytes = std::size_t(64) << 20;

    std::unique_ptr<PixelBlock> Take(std::size_t bytes) {
        {
            std::lock_guard<std::mutex> guard(m_lock);
            const auto it = std::find_if(m_free.begin(), m_free.end(),
                                         [bytes](const Buffer& b) { return b.bytes == bytes; });
            if (it != m_free.end()) {
                std::unique_ptr<PixelBlock> data = std::move(it->data);
                m_keptBytes -= it->bytes;
                m_free.erase(it);
                return data;
            }
        }
        auto block = std::make_unique<PixelBlock>(bytes);
        return block->Data() ? std::move(block) : nullptr;
    }

    void Give(std::unique_ptr<PixelBlock> data, std::size_t bytes) {
        if (bytes > kKeptBytes) return;
        std::lock_guard<std::mutex> guard(m_lock);
        while (m_keptBytes + bytes > kKeptBytes) {
            m_keptBytes -= m_free.front().bytes;
            m_free.erase(m_free.begin());
        }
        m_free.push_back({std::move(data), bytes});
        m_keptBytes += bytes;
    }

    std::size_t KeptBytes() {
        std::lock_guard<std::mutex> guard(m_lock);
        return m_keptBytes;
    }

    void Clear() {
        std::vector<Buffer> freed;
        {
            std::lock_guard<std::mutex> guard(m_lock);
            freed.swap(m_free);
            m_keptBytes = 0;
        }
    }

private:
    struct Buffer {
        std::unique_ptr<PixelBlock> data;
        std::size_t bytes;
    };

    std::mutex m_lock;
    std::vector<Buffer> m_free;
    std::size_t m_keptBytes = 0;
};

// Images may outlive every hub, and are released on any thread.
const std::shared_ptr<PixelMemoryPool>& Pool() {
    static const auto pool = std::make_shared<PixelMemoryPool>();
    return pool;
}

struct Lease {
    std::shared_ptr<PixelMemoryPool> pool;
    std::unique_ptr<PixelBlock> data;
    std::size_t bytes;
};

void GiveBack(void* info) {
    std::unique_ptr<Lease> lease(static_cast<Lease*>(info));
    lease->pool->Give(std::move(lease->data), lease->bytes);
}

}  // namespace

QImage AllocateRecycledImage(const QSize& size) {
    if (size.width() <= 0 || size.height() <= 0) return {};
    // Callers keep to 2^28 pixels, so a line of 4-byte pixels fits an int.
    const int bytesPerLine = size.width() * 4;
    const std::size_t bytes = std::size_t(bytesPerLine) * std::size_t(size.height());
    auto lease = std::make_unique<Lease>(Lease{Pool(), Pool()->Take(bytes), bytes});
    if (!lease->data) return {};
    uchar* pixels = lease->data->Data();
    QImage image(pixels, size.width(), size.height(), bytesPerLine, QImage::Format_RGB32, GiveBack,
                 lease.get());
    if (image.isNull()) return {};  // the lease then frees the memory itself
    lease.release();
    return image;
}

void ReleaseRecycledImageMemory() {
    Pool()->Clear();
}

std::size_t RecycledImageBytes() {
    return Pool()->KeptBytes();
}

}  // namespace Kestrix::PDF
