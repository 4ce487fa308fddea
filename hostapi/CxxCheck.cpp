// Every header of the interface compiles as C++, and the C and C++ layouts agree.
#include <cstddef>

#include "hostapi/ColorServices.h"
#include "hostapi/FilterRecord.h"

extern "C" int MarrowickHostApiCompilesAsC(void);

// Literal offsets hold the layout fixed: a change that moves a field named here stops the build.
static_assert(sizeof(ColorServicesInfo) == 56);
static_assert(offsetof(ColorServicesInfo, selector) == 4);
static_assert(offsetof(ColorServicesInfo, resultGamutFlag) == 10);
static_assert(offsetof(ColorServicesInfo, reservedSourceInfo) == 16);
static_assert(offsetof(ColorServicesInfo, components) == 32);
static_assert(offsetof(ColorServicesInfo, reserved) == 40);
static_assert(offsetof(ColorServicesInfo, prompt) == 48);
// The 8 covers two 16-bit words and the padding up to pointer alignment; nine pointers precede the
// tenth routine, so with 8-byte pointers it sits at 80.
static_assert(offsetof(ChannelPortsSuite3, readPixelsFromLevel) == 8 + 9 * sizeof(void*), "tenth routine");
static_assert(offsetof(TokstringSuite1, lengthUTF16) == 8 + 17 * sizeof(void*), "eighteenth routine");
static_assert(offsetof(ActionDescriptorSuite5, putString) == 8 + 41 * sizeof(void*), "forty-second routine");
static_assert(offsetof(HelpSuite2, isConsumerEdition) == 8 + 9 * sizeof(void*), "tenth routine");

int MarrowickHostApiCompilesAsCxx()
{
    // 0 means agreement on the total size of FilterRecord, 1 a mismatch; field offsets are not
    // compared.
    return MarrowickHostApiCompilesAsC() == int(sizeof(FilterRecord)) ? 0 : 1;
}
