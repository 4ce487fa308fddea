/* The host's colour-services record: 56 bytes on a 64-bit host. */
#ifndef MARROWICK_HOSTAPI_COLORSERVICES_H
#define MARROWICK_HOSTAPI_COLORSERVICES_H

#include "hostapi/HostTypes.h"

#ifdef __cplusplus
extern "C" {
#endif

enum { kColorServicesChooseColor = 0 };

/* With 8-byte pointers nothing is padded: the small fields end at 16, two pointers at 32,
   components at 40 and the last two pointers at 56. */
typedef struct ColorServicesInfo {
    int32_t infoSize; /* 56 */
    int16_t selector;
    int16_t sourceSpace;
    int16_t resultSpace;
    uint8_t resultGamutFlag;
    uint8_t resultInGamut;
    /* Fills bytes 12 to 15, so the next pointer starts at 16. */
    uint8_t unused[4];
    void* reservedSourceInfo;
    void* reservedResultInfo;
    uint16_t components[4];
    void* reserved;
    void* prompt;
} ColorServicesInfo;

#define COLOR_SERVICES_INFO_SIZE 56

#ifdef __cplusplus
/* With 4-byte pointers the size would be 40 and the build stops. */
static_assert(sizeof(ColorServicesInfo) == COLOR_SERVICES_INFO_SIZE, "the colour record is 56 bytes");
#else
_Static_assert(sizeof(ColorServicesInfo) == COLOR_SERVICES_INFO_SIZE, "the colour record is 56 bytes");
#endif

#ifdef __cplusplus
}
#endif

#endif
