/*
 * Adapts a standard input stream: reads go through the istream and turn a short result into
 * eof_error, while position and length are asked of its buffer and so leave the stream's state
 * flags alone.
 */
#include "core/model/IStdByteStream.h"

#include <limits>

#include "core/model/byte_stream_exception.h"

IStdByteStream::IStdByteStream(std::istream& stream) : stream_(stream) {}

unsigned char IStdByteStream::Get()
{
    std::istream::int_type c = stream_.get();
    if (std::istream::traits_type::eq_int_type(c, std::istream::traits_type::eof()))
        throw eof_error();
    return static_cast<unsigned char>(std::istream::traits_type::to_char_type(c));
}

void IStdByteStream::ReadBlock(unsigned char* data, unsigned int count)
{
    stream_.read(reinterpret_cast<char*>(data), static_cast<std::streamsize>(count));
    if (stream_.gcount() != static_cast<std::streamsize>(count))
        throw eof_error();
}

unsigned long long IStdByteStream::CurPos() const
{
    std::streampos pos = stream_.rdbuf()->pubseekoff(0, std::ios_base::cur, std::ios_base::in);
    return pos < 0 ? 0 : static_cast<unsigned long long>(static_cast<std::streamoff>(pos));
}

void IStdByteStream::CurPos(unsigned long long position)
{
    if (position > static_cast<unsigned long long>(std::numeric_limits<std::streamoff>::max()))
        throw byte_stream_exception();
    // A read that hit the end leaves failbit set, and seekg does not move a failed stream, so the
    // flags are cleared first.
    stream_.clear();
    stream_.seekg(static_cast<std::streamoff>(position), std::ios_base::beg);
    if (!stream_)
        throw byte_stream_exception();
}

unsigned long long IStdByteStream::Length() const
{
    std::streambuf* buf = stream_.rdbuf();
    std::streampos here = buf->pubseekoff(0, std::ios_base::cur, std::ios_base::in);
    if (here < 0)
        return 0;
    // Finding the end moves the read position, so it is put back to here before the result is
    // returned.
    std::streampos end = buf->pubseekoff(0, std::ios_base::end, std::ios_base::in);
    buf->pubseekpos(here, std::ios_base::in);
    return end < 0 ? 0 : static_cast<unsigned long long>(static_cast<std::streamoff>(end));
}
