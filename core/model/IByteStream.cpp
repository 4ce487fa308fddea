/*
 * Supplies a block read that calls Get per byte and an unknown length.
 */
#include "core/model/IByteStream.h"

IByteStream::~IByteStream() = default;

void IByteStream::ReadBlock(unsigned char* data, unsigned int count)
{
    for (unsigned int i = 0; i < count; ++i)
        data[i] = Get();
}

unsigned long long IByteStream::Length() const
{
    return 0;
}
