#include "framework/foundation/CMutex.h"

#include "framework/foundation/CSystemError.h"
#include "platform/system/CriticalRegion.h"

namespace Kalvex {

CMutex::CMutex()
{
    int error = 0;
    region_ = Native::CriticalRegion::Create(error);
    if (!region_)
        throw CSystemError(error ? error : -108);
    valid_ = true;
}

CMutex::CMutex(int) : CMutex() {}

CMutex::~CMutex()
{
    region_.reset();
    valid_ = false;
}

void CMutex::Enter()
{
    if (!valid_)
        throw CSystemError(-108);
    RSThrow(region_->Enter(Native::kWaitForever));
}

void CMutex::Leave()
{
    if (valid_)
        region_->Exit();
}

} // namespace Kalvex
