#pragma once
// The one exception by which image storage reports that it cannot be had.

#include <new>

namespace Tavolin {

class bad_alloc_image : public std::bad_alloc {};

} // namespace Tavolin
