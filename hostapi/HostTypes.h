/* Basic types of the host's plug-in interface: sizes, rectangles, points, four-character
   codes, handles, result codes and image modes. C and C++. */
#ifndef MARROWICK_HOSTAPI_HOSTTYPES_H
#define MARROWICK_HOSTAPI_HOSTTYPES_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* A four-character code, the first character in the highest byte. */
#define HOST_FOURCC(a, b, c, d)                                                                                        \
    ((uint32_t)(uint8_t)(a) << 24 | (uint32_t)(uint8_t)(b) << 16 | (uint32_t)(uint8_t)(c) << 8 | (uint32_t)(uint8_t)(d))

/* Rectangles are (top, left, bottom, right), points (v, h). The 16-bit forms are the
   record's own fields, the 32-bit forms those of big documents and channel ports. */
typedef struct HostRect {
    int16_t top, left, bottom, right;
} HostRect;

typedef struct HostRect32 {
    int32_t top, left, bottom, right;
} HostRect32;

typedef struct HostPoint {
    int16_t v, h;
} HostPoint;

typedef struct HostPoint32 {
    int32_t v, h;
} HostPoint32;

/* A movable block: a pointer to the host's master pointer. */
typedef char** HostHandle;

/* A routine of a table whose position the plug-in does not use. */
typedef void (*HostRoutine)(void);

/* Every proc table and suite begins with this: a routine is there only when the count
   covers its position (routines are counted from 1 after these two words). */
typedef struct HostTableHeader {
    int16_t version;
    int16_t routineCount;
} HostTableHeader;

/* Results. 0 is success; the others are host errors passed on by the plug-in. */
enum {
    kHostNoError = 0,
    kHostReadError = -19,
    kHostWriteError = -20,
    kHostOpenError = -23,
    kHostDiskFull = -34,
    kHostIOError = -36,
    kHostEndOfData = -39,
    kHostFileNotFound = -43,
    kHostFileLocked = -45,
    kHostVolumeLocked = -46,
    kHostParamError = -50,
    kHostMemoryFull = -108,
    kHostNilHandle = -109,
    kHostFreeBlock = -111,
    kHostUserCanceled = -128,
    kHostAdvanceCanceled = 1000 /* the advance-state proc's own cancel answer */
};

/* Image modes of the record; 3 and 11 are the ones the stand-in host makes. */
enum {
    kHostModeBitmap = 0,
    kHostModeGrayScale = 1,
    kHostModeIndexed = 2,
    kHostModeRGB = 3,
    kHostModeCMYK = 4,
    kHostModeHSL = 5,
    kHostModeHSB = 6,
    kHostModeMultichannel = 7,
    kHostModeDuotone = 8,
    kHostModeLab = 9,
    kHostModeGray16 = 10,
    kHostModeRGB48 = 11,
    kHostModeLab48 = 12,
    kHostModeCMYK64 = 13,
    kHostModeDeepMultichannel = 14,
    kHostModeDuotone16 = 15,
    kHostModeRGB96 = 16,
    kHostModeGray32 = 17
};

/* The most a 16-bit sample holds in the host's range (0 .. 32768). */
#define HOST_SAMPLE16_MAX 32768

#ifdef __cplusplus
}
#endif

#endif
