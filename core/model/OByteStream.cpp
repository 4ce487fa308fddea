/*
 * Writes a block byte by byte through the subclass's Put.
 */
#include "core/model/OByteStream.h"

OByteStream::~OByteStream() = default;

void OByteStream::WriteBlock(unsigned char const* data, unsigned int count)
{
    for (unsigned int i = 0; i < count; ++i)
        Put(data[i]);
}
