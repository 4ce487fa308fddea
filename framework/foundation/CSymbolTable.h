#pragma once
// A chained hash table from byte keys to values: a fixed number of buckets, each a
// chain that grows at its head. The framework's name tables (ids, key names, the
// string table) are all of 1021 buckets.

#include <cstring>
#include <new>

#include "framework/foundation/ByteUtilities.h"
#include "framework/foundation/CBlock.h"
#include "framework/foundation/Memory.h"

namespace Kalvex {

template <typename T>
class CSymbolTable {
public:
    struct Entry {
        Entry* next = nullptr;
        char* key = nullptr; // the key's bytes and a NUL
        unsigned int length = 0;
        T value{};
    };

    explicit CSymbolTable(unsigned int bucketCount = 1021)
        : bucketCount_(bucketCount), buckets_(std::uint64_t(bucketCount) * sizeof(Entry*), 0, 1)
    {}
    CSymbolTable(const CSymbolTable& other) : CSymbolTable(other.bucketCount_)
    {
        Copy(other.Buckets(), Buckets(), bucketCount_);
    }
    CSymbolTable& operator=(const CSymbolTable& other)
    {
        if (this != &other) {
            Clear();
            bucketCount_ = other.bucketCount_;
            buckets_.Allocate(std::uint64_t(bucketCount_) * sizeof(Entry*), 0);
            Copy(other.Buckets(), Buckets(), bucketCount_);
        }
        return *this;
    }
    ~CSymbolTable() { Clear(); }

    unsigned int BucketCount() const { return bucketCount_; }
    Entry* const* Buckets() const { return reinterpret_cast<Entry* const*>(buckets_.GetData()); }
    Entry** Buckets() { return reinterpret_cast<Entry**>(buckets_.GetData()); }

    // The first entry of the key's chain with the same length and bytes; null when none.
    Entry* Find(const char* key) const
    {
        const unsigned int length = SymbolLength(key);
        for (Entry* e = Buckets()[HashIndex(key, length, bucketCount_)]; e; e = e->next)
            if (Matches(*e, key, length))
                return e;
        return nullptr;
    }

    // Replaces the value of an existing key only when replace is set (false otherwise);
    // a new key goes to the head of its chain.
    bool Insert(const char* key, const T& value, bool replace)
    {
        if (Entry* e = Find(key)) {
            if (!replace)
                return false;
            e->value = value;
            return true;
        }
        const unsigned int length = SymbolLength(key);
        Entry* e = MakeEntry(key, length, value);
        Entry*& head = Buckets()[HashIndex(key, length, bucketCount_)];
        e->next = head;
        head = e;
        return true;
    }

    void Clear()
    {
        if (buckets_.IsEmpty())
            return;
        Entry** buckets = Buckets();
        for (unsigned int b = 0; b < bucketCount_; ++b) {
            for (Entry* e = buckets[b]; e;) {
                Entry* next = e->next;
                FreeEntry(e);
                e = next;
            }
            buckets[b] = nullptr;
        }
    }

    // Appends a copy of each source entry to the end of the destination's chain, in order.
    static void Copy(Entry* const* source, Entry** destination, unsigned int bucketCount)
    {
        for (unsigned int b = 0; b < bucketCount; ++b) {
            Entry** tail = &destination[b];
            while (*tail)
                tail = &(*tail)->next;
            for (const Entry* e = source[b]; e; e = e->next) {
                *tail = MakeEntry(e->key, e->length, e->value);
                tail = &(*tail)->next;
            }
        }
    }

private:
    static bool Matches(const Entry& e, const char* key, unsigned int length)
    {
        if (e.length != length)
            return false;
        for (unsigned int i = length; i > 0; --i)
            if (e.key[i - 1] != key[i - 1])
                return false;
        return true;
    }
    static Entry* MakeEntry(const char* key, unsigned int length, const T& value)
    {
        char* copy = static_cast<char*>(ObjAlloc(std::uint64_t(length) + 1));
        if (length)
            std::memcpy(copy, key, length);
        copy[length] = 0;
        Entry* e = nullptr;
        try {
            e = new Entry;
            e->value = value;
        } catch (...) {
            delete e;
            ObjFree(copy, std::uint64_t(length) + 1);
            throw;
        }
        e->key = copy;
        e->length = length;
        return e;
    }
    static void FreeEntry(Entry* e)
    {
        ObjFree(e->key, std::uint64_t(e->length) + 1);
        delete e;
    }

    unsigned int bucketCount_;
    CObjectBlock buckets_;
};

} // namespace Kalvex
