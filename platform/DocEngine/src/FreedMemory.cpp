#include "FreedMemory.h"

#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <cstddef>

namespace Kestrix::PDF::Pdfium {

namespace {

constexpr std::size_t kFreeGrowth = std::size_t(32) << 20;

// The heap's free memory when it was last handed back, or less since: what is used again and
// freed anew is resident once more.
std::atomic<std::size_t> g_freeBefore{0};

}  // namespace

void HandBackFreedMemory() {
    const std::size_t free = mallinfo2().fordblks;
    const std::size_t before = std::min(g_freeBefore.load(), free);
    if (free - before >= kFreeGrowth) malloc_trim(0);
    g_freeBefore = free - before >= kFreeGrowth ? free : before;
}

}  // namespace Kestrix::PDF::Pdfium
