#include "EndAtExit.h"

#include <cstdlib>
#include <mutex>
#include <vector>

namespace Kestrix::PDF {

namespace {

std::mutex g_lock;
// Never destroyed: the handler below may run after the static destructors of this library.
auto* const g_ends = new std::vector<std::function<void()>>;

void RunEnds() {
    std::vector<std::function<void()>> ends;
    {
        std::lock_guard<std::mutex> guard(g_lock);
        ends.swap(*g_ends);
    }
    for (auto it = ends.rbegin(); it != ends.rend(); ++it) (*it)();
}

}  // namespace

void EndAtExit(std::function<void()> end) {
    std::lock_guard<std::mutex> guard(g_lock);
    if (g_ends->empty()) std::atexit(RunEnds);
    g_ends->push_back(std::move(end));
}

}  // namespace Kestrix::PDF
