#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

namespace Kestrix::PDF {

// One handle per page, made when first asked for: a document of many pages keeps a handle (a
// QObject with its stores and layers) only for the pages that something uses, and plain page
// information for the others. Handles that nothing uses any more can be let go and are made
// again, alike, when asked for.
template <class Handle>
class PageHandles {
public:
    using Make = std::function<std::unique_ptr<Handle>(int index)>;

    explicit PageHandles(Make make) : m_make(std::move(make)) {}

    std::size_t size() const { return m_handles.size(); }
    bool empty() const { return m_handles.empty(); }
    void reserve(std::size_t count) { m_handles.reserve(count); }

    // The handle of the page at `position`, made first if need be.
    Handle& operator[](std::size_t position) {
        std::unique_ptr<Handle>& handle = m_handles[position];
        if (!handle) {
            handle = m_make(static_cast<int>(position));
            ++m_madeSinceRelease;
        }
        return *handle;
    }
    Handle& at(std::size_t position) {
        if (position >= m_handles.size()) throw std::out_of_range("no such page");
        return (*this)[position];
    }
    // Null when the handle has not been made.
    Handle* Find(std::size_t position) const {
        return position < m_handles.size() ? m_handles[position].get() : nullptr;
    }

    // Room for a page at `position`; its handle is made when asked for.
    void Insert(std::size_t position) {
        m_handles.insert(m_handles.begin() + static_cast<std::ptrdiff_t>(position), nullptr);
    }
    void Erase(std::size_t position) {
        m_handles.erase(m_handles.begin() + static_cast<std::ptrdiff_t>(position));
    }

    // Calls f(position, handle) for every handle made, in page order.
    template <class F>
    void ForEachMade(F f) {
        for (std::size_t i = 0; i < m_handles.size(); ++i)
            if (m_handles[i]) f(i, *m_handles[i]);
    }
    // Lets go of every handle for which unused(handle) holds.
    template <class Unused>
    void ReleaseUnused(Unused unused) {
        for (std::unique_ptr<Handle>& handle : m_handles)
            if (handle && unused(*handle)) handle.reset();
        m_madeSinceRelease = 0;
    }
    // How many handles were made since the last ReleaseUnused.
    std::size_t MadeSinceRelease() const { return m_madeSinceRelease; }

private:
    Make m_make;
    std::vector<std::unique_ptr<Handle>> m_handles;
    std::size_t m_madeSinceRelease = 0;
};

}  // namespace Kestrix::PDF
