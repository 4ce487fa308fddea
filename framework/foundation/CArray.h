#pragma once
// A typed view of a block: the storage read as consecutive items of T, the
// count being the byte count divided by the item size. T is trivially copyable.
#include <cstdint>
#include <type_traits>

#include "framework/foundation/CBlock.h"

namespace Kalvex {

template <typename T, typename Storage>
class CArray : public Storage {
    static_assert(std::is_trivially_copyable_v<T>, "a block holds plain bytes");
    static_assert(std::is_base_of_v<CBlock, Storage>, "storage is a block kind");

public:
    CArray() : Storage(0, sizeof(T)) {}
    explicit CArray(std::uint64_t count, std::uint64_t granularity = sizeof(T))
        : Storage(count * sizeof(T), granularity)
    {}

    std::uint64_t Count() const { return this->GetSize() / sizeof(T); }
    T* Data() { return reinterpret_cast<T*>(this->GetData()); }
    const T* Data() const { return reinterpret_cast<const T*>(this->GetData()); }
    T& operator[](std::uint64_t i) { return Data()[i]; }
    const T& operator[](std::uint64_t i) const { return Data()[i]; }

    // Resizes to count items; new items are undefined (SetCountFilled for a value).
    void SetCount(std::uint64_t count) { this->BaseAlloc(count * sizeof(T), true); }
    void SetCountFilled(std::uint64_t count, const T& value)
    {
        std::uint64_t old = Count();
        SetCount(count);
        for (std::uint64_t i = old; i < count; ++i)
            Data()[i] = value;
    }
    void Append(const T& value) { Insert(Count(), value); }
    void Insert(std::uint64_t index, const T& value)
    {
        T copy = value; // the value may live in this array
        this->CBlock::Insert(index * sizeof(T), &copy, 0, sizeof(T));
    }
    void RemoveItems(std::uint64_t index, std::uint64_t count)
    {
        this->CBlock::Remove(index * sizeof(T), count * sizeof(T));
    }
    void Clear() { this->BaseFree(); }
};

} // namespace Kalvex
