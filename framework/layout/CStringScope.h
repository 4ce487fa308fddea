#pragma once
// A pool of NUL-terminated texts in blocks of at least 3900 bytes. Texts are never
// freed one by one; the pool frees every block when it dies.

#include <memory>
#include <vector>

namespace Kalvex {

class CStringScope {
public:
    CStringScope() = default;
    CStringScope(const CStringScope&) = delete;
    CStringScope& operator=(const CStringScope&) = delete;

    // A pooled copy of length bytes followed by a NUL.
    const char* AddString(const char* text, unsigned long length);

    unsigned long BlockCount() const { return blocks_.size(); }

    static constexpr unsigned long kBlockSize = 3900;

private:
    std::vector<std::unique_ptr<char[]>> blocks_;
    char* cursor_ = nullptr;
    unsigned long remaining_ = 0;
};

} // namespace Kalvex
