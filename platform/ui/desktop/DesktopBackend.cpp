#include "platform/ui/Backend.h"

namespace Native {

std::unique_ptr<Backend> MakeDesktopBackend() { return nullptr; }

}  // namespace Native
