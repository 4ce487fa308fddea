#pragma once
// An ordered list of pointers in a growable block. It does not own the items;
// owners delete them. Insertion at an index moves the later entries.
#include <cstdint>

#include "framework/foundation/CBlock.h"

namespace Kalvex {

template <typename T, typename Storage>
class CList : public Storage {
public:
    explicit CList(std::uint64_t granularity = 16 * sizeof(T*)) : Storage(0, granularity) {}

    std::uint64_t Count() const { return this->GetSize() / sizeof(T*); }
    bool IsEmpty() const { return this->GetSize() == 0; }
    T* operator[](std::uint64_t i) const { return Items()[i]; }
    T* Get(std::uint64_t i) const { return i < Count() ? Items()[i] : nullptr; }
    T* First() const { return Get(0); }
    T* Last() const { return IsEmpty() ? nullptr : Items()[Count() - 1]; }
    void Set(std::uint64_t i, T* item) { Items()[i] = item; }

    void Append(T* item) { Insert(Count(), item); }
    void Insert(std::uint64_t index, T* item) { this->CBlock::Insert(index * sizeof(T*), &item, 0, sizeof(T*)); }
    void RemoveAt(std::uint64_t index) { this->CBlock::Remove(index * sizeof(T*), sizeof(T*)); }
    // Removes the first entry equal to item; answers whether there was one.
    bool RemoveItem(T* item)
    {
        std::int64_t i = IndexOf(item);
        if (i < 0)
            return false;
        RemoveAt(static_cast<std::uint64_t>(i));
        return true;
    }
    void RemoveLast() { this->Shrink(sizeof(T*)); }
    std::int64_t IndexOf(const T* item) const
    {
        for (std::uint64_t i = 0; i < Count(); ++i) {
            if (Items()[i] == item)
                return static_cast<std::int64_t>(i);
        }
        return -1;
    }
    void Clear() { this->BaseFree(); }

private:
    T** Items() const { return reinterpret_cast<T**>(this->GetData()); }
};

} // namespace Kalvex
