/* Every header of the interface compiles as C. */
#include "hostapi/ChannelDescriptions.h"
#include "hostapi/ColorServices.h"
#include "hostapi/FilterRecord.h"
#include "hostapi/HostProcs.h"
#include "hostapi/HostSuites.h"
#include "hostapi/HostTypes.h"
#include "hostapi/PixelMap.h"

/* Both checks run at compile time, so a changed field width or order stops the build. */
_Static_assert(sizeof(HostRect) == 8, "16-bit rectangles");
_Static_assert(offsetof(HandleProcs, newHandle) == 8, "routines follow the version and count");

int MarrowickHostApiCompilesAsC(void)
{
    /* sizeof needs the complete type, not just a declaration. */
    return (int)sizeof(FilterRecord);
}
