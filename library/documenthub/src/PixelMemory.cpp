#include "PixelMemory.h"

#include <algorithm>
#include <cstddef>
#include <memory>
#include <mutex>
#include <new>
#include <vector>

namespace Kestrix::PDF {

namespace {

// Released buffers kept for reuse, at most kKeptBytes of them; the oldest go first.
class PixelMemoryPool {
public:
    static constexpr std::size_t kKeptBytes = std::size_t(64) << 20;

    std::unique_ptr<uchar[]> Take(std::size_t bytes) {
        {
            std::lock_guard<std::mutex> guard(m_lock);
            const auto it = std::find_if(m_free.begin(), m_free.end(),
                                         [bytes](const Buffer& b) { return b.bytes == bytes; });
            if (it != m_free.end()) {
                std::unique_ptr<uchar[]> data = std::move(it->data);
                m_keptBytes -= it->bytes;
                m_free.erase(it);
                return data;
            }
        }
        return std::unique_ptr<uchar[]>(new (std::nothrow) uchar[bytes]);
    }

    void Give(std::unique_ptr<uchar[]> data, std::size_t bytes) {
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
        std::unique_ptr<uchar[]> data;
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
    std::unique_ptr<uchar[]> data;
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
    uchar* pixels = lease->data.get();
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
