/*
 * Forwards bytes, blocks and seeks to a std::ostream and turns its failure state into an exception
 * after the call.
 */
#include "core/model/OStdByteStream.h"

#include <limits>

#include "core/model/byte_stream_exception.h"

OStdByteStream::OStdByteStream(std::ostream& stream) : stream_(stream) {}

void OStdByteStream::Put(unsigned char byte)
{
    stream_.put(static_cast<char>(byte));
    if (!stream_)
        throw byte_stream_exception();
}

void OStdByteStream::WriteBlock(unsigned char const* data, unsigned int count)
{
    stream_.write(reinterpret_cast<char const*>(data), static_cast<std::streamsize>(count));
    if (!stream_)
        throw byte_stream_exception();
}

unsigned long long OStdByteStream::CurPos() const
{
    // Asks the stream buffer directly, because tellp gives -1 once the stream has failed; a failed
    // query is reported as 0.
    std::streampos pos = stream_.rdbuf()->pubseekoff(0, std::ios_base::cur, std::ios_base::out);
    return pos < 0 ? 0 : static_cast<unsigned long long>(static_cast<std::streamoff>(pos));
}

void OStdByteStream::CurPos(unsigned long long position)
{
    // streamoff is signed, so a larger position would not survive the cast below.
    if (position > static_cast<unsigned long long>(std::numeric_limits<std::streamoff>::max()))
        throw byte_stream_exception();
    stream_.seekp(static_cast<std::streamoff>(position), std::ios_base::beg);
    if (!stream_)
        throw byte_stream_exception();
}
