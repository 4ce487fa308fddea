#include "core/model/ByteStream_base.h"

#include <cstddef>

#include "core/model/byte_stream_exception.h"

namespace {
int gNextIndex = 0;
}

ByteStream_base::~ByteStream_base()
{
    for (auto const& [callback, index] : mCallbacks)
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
    if (static_cast<std::size_t>(index) >= mIwords.size())
        mIwords.resize(static_cast<std::size_t>(index) + 1, 0);
    return mIwords[static_cast<std::size_t>(index)];
}

void*& ByteStream_base::pword(int index)
{
    if (index < 0)
        throw byte_stream_exception();
    if (static_cast<std::size_t>(index) >= mPwords.size())
        mPwords.resize(static_cast<std::size_t>(index) + 1, nullptr);
    return mPwords[static_cast<std::size_t>(index)];
}

void ByteStream_base::register_callback(event_callback callback, int index)
{
    mCallbacks.emplace_back(callback, index);
}
