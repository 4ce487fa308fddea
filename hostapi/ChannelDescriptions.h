/* The host document as the plug-in sees it: channels with their read and write ports,
   layers, the document description and the pixel-memory description of a transfer. */
#ifndef MARROWICK_HOSTAPI_CHANNELDESCRIPTIONS_H
#define MARROWICK_HOSTAPI_CHANNELDESCRIPTIONS_H

#include "hostapi/HostTypes.h"

#ifdef __cplusplus
extern "C" {
#endif

/* A port through which one channel's pixels are read or written; the host's own. */
typedef struct ChannelPortOpaque* ChannelPort;

/* Channel types that carry meaning. */
enum {
    kChannelUnspecified = 0,
    kChannelRed = 1,
    kChannelGreen = 2,
    kChannelBlue = 3,
    kChannelFourth = 4,
    kChannelTransparency = 16,
    kChannelLayerMask = 17,
    kChannelAlpha = 18,
    kChannelSelection = 19
};

/* Versions of the descriptions this interface describes. */
#define CHANNEL_DESC_VERSION 3
#define LAYER_DESC_VERSION 1
#define DOCUMENT_DESC_VERSION 4

typedef struct ChannelReadDesc {
    int32_t minVersion;
    int32_t maxVersion;
    struct ChannelReadDesc* next; /* the next channel of the same list, or null */
    ChannelPort port; /* read port */
    HostRect32 bounds; /* document coordinates */
    int32_t depth; /* bits per sample: 8 or 16 */
    HostPoint32 tileSize;
    HostPoint32 tileOrigin;
    uint8_t target;
    uint8_t shown;
    int16_t channelType;
    void* contextInfo;
    const char* name; /* 8-bit name in the system encoding */
    ChannelPort writePort; /* null for channels that cannot be written */
    const uint16_t* unicodeName; /* version 3: UTF-16, terminated; may be null */
} ChannelReadDesc;

typedef struct LayerDesc {
    int32_t version;
    struct LayerDesc* next;
    ChannelReadDesc* compositeChannels;
    ChannelReadDesc* transparency;
    ChannelReadDesc* layerMask;
    const char* name;
    const uint16_t* unicodeName; /* version above 0 */
} LayerDesc;

typedef struct DocumentDesc {
    int32_t minVersion;
    int32_t maxVersion;
    LayerDesc* layers; /* version 2 */
    ChannelReadDesc* targetCompositeChannels;
    ChannelReadDesc* targetTransparency;
    ChannelReadDesc* targetLayerMask;
    ChannelReadDesc* mergedCompositeChannels;
    ChannelReadDesc* mergedTransparency;
    ChannelReadDesc* alphaChannels;
    ChannelReadDesc* selection;
    ChannelReadDesc* targetFilterMask; /* version 4 */
    struct DocumentDesc* next; /* the clipboard image, when the host has one */
} DocumentDesc;

/* Where the samples of one transfer live: row and column steps and the depth in bits. */
typedef struct PixelMemoryDesc {
    void* data;
    int32_t rowBits;
    int32_t colBits;
    int32_t bitOffset;
    int32_t depth;
} PixelMemoryDesc;

/* Source and destination of a scaled read; the stand-in reads only equal ones. */
typedef struct PortScaling {
    HostRect32 source;
    HostRect32 destination;
} PortScaling;

#ifdef __cplusplus
}
#endif

#endif
