/*
 * Gives each stream its own cells and callbacks, while the cell indices come from one counter
 * shared by all streams, so an index from xalloc serves for both iword and pword.
 */
#include "core/model/ByteStream_base.h"

#include <cstddef>

#include "core/model/byte_stream_exception.h"

namespace {
int gNextIndex = 0;
}

ByteStream_base::~ByteStream_base()
{
    for (auto const& [callback, index] : callbacks_)
        callback(erase_event, *this, index);
}

int ByteStream_base::xalloc()
{
    return gNextIndex++;
}

long long& ByteStream_base::iword(int index)
{
    if (index < 0)
        throw byte_stream_exception();
    // Index 3 on an empty vector makes four cells; cells below the requested one exist from then
    // on.
    if (static_cast<std::size_t>(index) >= iwords_.size())
        iwords_.resize(static_cast<std::size_t>(index) + 1, 0);
    return iwords_[static_cast<std::size_t>(index)];
}

void*& ByteStream_base::pword(int index)
{
    if (index < 0)
        throw byte_stream_exception();
    if (static_cast<std::size_t>(index) >= pwords_.size())
        pwords_.resize(static_cast<std::size_t>(index) + 1, nullptr);
    return pwords_[static_cast<std::size_t>(index)];
}

void ByteStream_base::register_callback(event_callback callback, int index)
{
    callbacks_.emplace_back(callback, index);
}
