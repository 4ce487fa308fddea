#pragma once
// The allocator of the band-region functions, shared with the polygon scan
// converter.
#include <cstddef>

void* XQGAllocate(std::size_t bytes);
void* XQGReallocate(void* block, std::size_t bytes);
void XQGRelease(void* block);
