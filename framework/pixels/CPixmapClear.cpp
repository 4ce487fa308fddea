#include <cstring>

#include "framework/pixels/CBasicPixmap.h"
#include "framework/pixels/CPixmap.h"

namespace Kalvex {

// Maps held in one piece of memory are zeroed in place; tiled maps clear
// themselves.
void CPixmap::Clear() {
  auto* basic = dynamic_cast<CBasicPixmap*>(this);
  if (!basic || GetPlanes() <= 0 || GetHeight() <= 0 || GetRowBytes() <= 0) return;
  unsigned char* base = basic->Base();
  if (!base) return;
  std::memset(base, 0, static_cast<std::size_t>(GetPlanes()) * GetHeight() * GetRowBytes());
}

}  // namespace Kalvex
