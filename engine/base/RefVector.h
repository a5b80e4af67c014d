/*
 * Stores raw pointers in a std::vector and pairs every stored entry with one reference of its own:
 * adding retains, dropping releases. Null is turned away on entry, so a loop over the items needs
 * no null test. Removal takes the entry out of the vector before releasing it, because a release
 * can run a destructor that reaches back into this same container.
 */
#pragma once

#include "engine/base/Ref.h"

#include <algorithm>
#include <cstddef>
#include <vector>

namespace eng {

// A vector of engine objects that retains what it holds and releases what it drops.
template <class T>
class RefVector {
public:
    RefVector() = default;
    RefVector(const RefVector& other)
        : m_items(other.m_items)
    {
        for (T* item : m_items)
            item->retain();
    }
    // The copy retains the new items first and, after the swap, releases the old ones as it goes
    // out of scope. Assigning a vector to itself is therefore harmless.
    RefVector& operator=(const RefVector& other)
    {
        RefVector copy(other);
        std::swap(m_items, copy.m_items);
        return *this;
    }
    // The references move with the pointers, so no count changes; the source is left empty and
    // releases nothing later.
    RefVector(RefVector&& other) noexcept
        : m_items(std::move(other.m_items))
    {
        other.m_items.clear();
    }
    RefVector& operator=(RefVector&& other) noexcept
    {
        // Without this test a self-move would clear the very items it is about to take.
        if (this != &other) {
            clear();
            m_items = std::move(other.m_items);
            other.m_items.clear();
        }
        return *this;
    }
    ~RefVector() { clear(); }

    void reserve(std::size_t count) { m_items.reserve(count); }
    void pushBack(T* item)
    {
        if (!item)
            return;
        item->retain();
        m_items.push_back(item);
    }
    // An index past the end appends: 9 in a vector of 3 items inserts at 3.
    void insert(std::size_t index, T* item)
    {
        if (!item)
            return;
        item->retain();
        m_items.insert(m_items.begin() + static_cast<std::ptrdiff_t>(std::min(index, m_items.size())), item);
    }
    void erase(std::size_t index)
    {
        if (index >= m_items.size())
            return;
        T* item = m_items[index];
        m_items.erase(m_items.begin() + static_cast<std::ptrdiff_t>(index));
        item->release();
    }
    // Drops the first match only; an item added twice stays once, with its remaining reference.
    void eraseObject(T* item)
    {
        auto it = std::find(m_items.begin(), m_items.end(), item);
        if (it != m_items.end())
            erase(static_cast<std::size_t>(it - m_items.begin()));
    }
    void clear()
    {
        // Items are released from a local vector, so a destructor that looks here finds it already
        // empty.
        std::vector<T*> old;
        old.swap(m_items);
        for (T* item : old)
            item->release();
    }

    T* at(std::size_t index) const { return index < m_items.size() ? m_items[index] : nullptr; }
    T* front() const { return m_items.empty() ? nullptr : m_items.front(); }
    T* back() const { return m_items.empty() ? nullptr : m_items.back(); }
    std::size_t size() const { return m_items.size(); }
    bool empty() const { return m_items.empty(); }
    bool contains(const T* item) const { return std::find(m_items.begin(), m_items.end(), item) != m_items.end(); }

    auto begin() const { return m_items.begin(); }
    auto end() const { return m_items.end(); }

private:
    std::vector<T*> m_items;
};

} // namespace eng
