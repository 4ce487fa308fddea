/* Pixels handed to the host's display routine, and the context it draws into. */
#ifndef MARROWICK_HOSTAPI_PIXELMAP_H
#define MARROWICK_HOSTAPI_PIXELMAP_H

#include "hostapi/HostTypes.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct QXPixelMask {
    struct QXPixelMask* next;
    void* maskData;
    int32_t rowBytes;
    int32_t colBytes;
    int32_t maskDescription; /* 0: a plain transparency mask */
} QXPixelMask;

typedef struct QXPixelMatte {
    int32_t red, green, blue;
} QXPixelMatte;

/* Versions 1 and 2; the stand-in host reads the mask list of either. */
typedef struct QXPixelMap {
    int32_t version;
    HostRect32 bounds;
    int32_t imageMode;
    int32_t rowBytes;
    int32_t colBytes;
    int32_t planeBytes;
    void* baseAddr;
    QXPixelMatte* mat;
    QXPixelMask* masks;
    int32_t maskPhaseRow;
    int32_t maskPhaseCol;
} QXPixelMap;

/* The memory behind a graphics context: depth 32 is pixels of bytes A, R, G, B, depth 8
   gray bytes. */
typedef struct DisplayBitmap {
    void* pixels;
    int32_t width;
    int32_t height;
    int32_t rowBytes;
    int32_t depth;
} DisplayBitmap;

/* What the plug-in hands the display-pixels proc: its graphics context, the destination
   (top and left are the drawing offset), and the bitmap memory the host draws into. The
   source pixel at (row, column) of the call lands on the bitmap at (row - top,
   column - left). */
typedef struct DisplayContext {
    void* graphicsContext;
    int32_t top, left, bottom, right;
    DisplayBitmap* bitmap;
} DisplayContext;

#ifdef __cplusplus
}
#endif

#endif
