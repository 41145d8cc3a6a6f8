#pragma once

#include <cstddef>
#include <iterator>
#include <memory>
#include <vector>

#include "PageObjectRecord.h"

namespace Kestrix::PDF::Pdfium {

// A page's object records in blocks that copies of the list share: an edit of a heavy page
// copies only the blocks it changes and appends to, not every record. Small blocks also come
// from the heap's free memory rather than fresh pages. Engine thread only.
class ObjectList {
public:
    static constexpr std::size_t kBlock = 256;

    class Iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = PageObjectRecord;
        using difference_type = std::ptrdiff_t;
        using pointer = const PageObjectRecord*;
        using reference = const PageObjectRecord&;

        Iterator(const ObjectList& list, std::size_t at) : m_list(&list), m_at(at) {}
        reference operator*() const { return (*m_list)[m_at]; }
        pointer operator->() const { return &(*m_list)[m_at]; }
        Iterator& operator++() {
            ++m_at;
            return *this;
        }
        bool operator==(const Iterator& other) const { return m_at == other.m_at; }
        bool operator!=(const Iterator& other) const { return m_at != other.m_at; }

    private:
        const ObjectList* m_list;
        std::size_t m_at;
    };

    std::size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    const PageObjectRecord& operator[](std::size_t i) const {
        return (*m_blocks[i / kBlock])[i % kBlock];
    }
    Iterator begin() const { return {*this, 0}; }
    Iterator end() const { return {*this, m_size}; }

    void push_back(PageObjectRecord&& record) {
        if (m_size % kBlock == 0) {
            m_blocks.push_back(std::make_shared<Block>());
            m_blocks.back()->reserve(kBlock);
        }
        Own(m_blocks.size() - 1).push_back(std::move(record));
        ++m_size;
    }
    // The record to change; a block other lists share is copied first.
    PageObjectRecord& Mutable(std::size_t i) { return Own(i / kBlock)[i % kBlock]; }

private:
    using Block = std::vector<PageObjectRecord>;

    Block& Own(std::size_t block) {
        std::shared_ptr<Block>& held = m_blocks[block];
        if (held.use_count() > 1) {
            auto copy = std::make_shared<Block>();
            copy->reserve(kBlock);
            copy->insert(copy->end(), held->begin(), held->end());
            held = std::move(copy);
        }
        return *held;
    }

    std::vector<std::shared_ptr<Block>> m_blocks;
    std::size_t m_size = 0;
};

}  // namespace Kestrix::PDF::Pdfium
