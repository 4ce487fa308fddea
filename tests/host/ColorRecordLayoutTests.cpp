// The host's colour-services record and the core's request block are one layout.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <type_traits>

#include "core/images/ColorPicker.h"
#include "hostapi/ColorServices.h"
#include "hostapi/FilterRecord.h"

// Declared by hand with C linkage, because the definition has to be compiled as C for the
// comparison below to mean anything. It returns the size of FilterRecord.
extern "C" int MarrowickHostApiCompilesAsC(void);
int MarrowickHostApiCompilesAsCxx();

namespace {

using HostRecord = ColorServicesInfo;
using Core = Tavolin::ColorServicesRequest;

// Compares offset, size and sign of one field at compile time, so a mismatch stops the build. The
// array extents are removed first because std::is_signed_v is false for any array type, which
// would hide a difference between element types.
#define SAME_FIELD(h, c)                                                                                               \
    static_assert(offsetof(HostRecord, h) == offsetof(Core, c), #h " sits where the core puts " #c);                   \
    static_assert(sizeof(HostRecord::h) == sizeof(Core::c), #h " is as wide as " #c);                                  \
    static_assert(std::is_signed_v<std::remove_all_extents_t<                                                          \
                          decltype(HostRecord::h)>> == std::is_signed_v<std::remove_all_extents_t<decltype(Core::c)>>, \
                  #h " has the sign of " #c)

// The total size also catches a field added at the end of one record, which the checks by field
// would miss.
static_assert(sizeof(HostRecord) == 56 && sizeof(Core) == 56);
SAME_FIELD(infoSize, infoSize);
SAME_FIELD(selector, selector);
SAME_FIELD(sourceSpace, sourceSpace);
SAME_FIELD(resultSpace, resultSpace);
SAME_FIELD(resultGamutFlag, resultGamutFlag);
SAME_FIELD(resultInGamut, resultInGamut);
SAME_FIELD(unused, unused);
SAME_FIELD(reservedSourceInfo, reservedSourceInfo);
SAME_FIELD(reservedResultInfo, reservedResultInfo);
SAME_FIELD(components, components);
SAME_FIELD(reserved, reserved);
SAME_FIELD(prompt, prompt);

TEST(HostApi, CAndCxxSeeTheSameFilterRecord)
{
    EXPECT_EQ(MarrowickHostApiCompilesAsC(), int(sizeof(FilterRecord)));
    EXPECT_EQ(MarrowickHostApiCompilesAsCxx(), 0);
}

TEST(HostApi, ARequestTheCoreFillsReadsTheSameThroughTheHostsRecord)
{
    // infoSize and prompt are not set here, so the checks below also cover the values that a new
    // request starts with.
    Core request;
    request.sourceSpace = 4;
    request.resultSpace = 4;
    request.components[0] = 200;
    request.components[2] = 7;
    HostRecord host;
    static_assert(std::is_trivially_copyable_v<Core>);
    // Copying raw bytes is defined only for trivially copyable types, hence the assertion above.
    std::memcpy(&host, &request, sizeof host);
    EXPECT_EQ(host.infoSize, 56);
    EXPECT_EQ(host.sourceSpace, 4);
    EXPECT_EQ(host.resultSpace, 4);
    EXPECT_EQ(host.components[0], 200);
    EXPECT_EQ(host.components[2], 7);
    EXPECT_EQ(host.prompt, nullptr);
}

} // namespace
