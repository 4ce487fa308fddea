#include "core/exchange/StripFileExtension.h"

namespace Tavolin {

void StripFileExtension(std::string& name)
{
    auto dot = name.rfind('.');
    if (dot != std::string::npos && dot != 0)
        name.erase(dot);
}

} // namespace Tavolin
