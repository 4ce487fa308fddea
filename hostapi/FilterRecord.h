/* What the host hands a filter plug-in: the entry, its selectors, the about record and
   the filter record with its big-document block. */
#ifndef MARROWICK_HOSTAPI_FILTERRECORD_H
#define MARROWICK_HOSTAPI_FILTERRECORD_H

#include "hostapi/ChannelDescriptions.h"
#include "hostapi/HostProcs.h"
#include "hostapi/HostSuites.h"
#include "hostapi/HostTypes.h"

#ifdef __cplusplus
extern "C" {
#endif

enum {
    kSelectorAbout = 0,
    kSelectorParameters = 1,
    kSelectorPrepare = 2,
    kSelectorStart = 3,
    kSelectorContinue = 4,
    kSelectorFinish = 5
};

/* The host product and its properties. */
#define kMarrowickSignature HOST_FOURCC('Z', 'K', 'V', 'R')
#define kPropPlaying HOST_FOURCC('p', 'l', 'i', 'p')
#define kPropVersion HOST_FOURCC('v', 'e', 'r', 's')
#define kPropTileSize HOST_FOURCC('T', 'S', 'i', 'z')
#define kPropBrightness HOST_FOURCC('U', 'I', 'B', 'R')
#define kPropHighlight HOST_FOURCC('H', 'L', 'C', 'R')
#define kPropLargeTabs HOST_FOURCC('L', 'G', 'T', 'B')
#define kPropToolTips HOST_FOURCC('t', 'l', 't', 'p')
#define kPropZoomWithScrollWheel HOST_FOURCC('z', 'S', 'c', 'W')
#define kPropScratchVolumes HOST_FOURCC('s', 'l', 'v', 's')
#define kPropUnicodeName HOST_FOURCC('u', 'n', 'n', 'm')
#define kPropTitle HOST_FOURCC('t', 'i', 't', 'l')
#define kPropWaitCursor HOST_FOURCC('w', 't', 'c', 'h')

typedef struct AboutRecord {
    void* platformData;
    HostBasic* basicSuite;
    void* plugInRef;
    void* reserved[4];
} AboutRecord;

typedef struct PlugInMonitor {
    int32_t gamma; /* 16.16 fixed */
    int32_t redX, redY, greenX, greenY, blueX, blueY, whiteX, whiteY;
    int32_t ambient;
} PlugInMonitor;

/* Coordinates of documents larger than 16 bits can hold; used while the plug-in sets
   usingBigCoordinates. */
typedef struct BigDocumentData {
    int32_t usingBigCoordinates;
    HostPoint32 imageSize;
    HostRect32 filterRect;
    HostRect32 inRect;
    HostRect32 outRect;
    HostRect32 maskRect;
    HostPoint32 floatCoord;
    HostPoint32 wholeSize;
} BigDocumentData;

typedef struct FilterRecord {
    TestAbortProc testAbort;
    ProgressProc updateProgress;
    HostPoint imageSize;
    int16_t planes;
    HostRect filterRect;
    uint8_t backColor[4];
    uint8_t foreColor[4];
    int32_t maxSpace;
    int32_t bufferSpace;

    HostRect inRect;
    int16_t inLoPlane, inHiPlane;
    HostRect outRect;
    int16_t outLoPlane, outHiPlane;
    HostRect maskRect;
    void* inData;
    int32_t inRowBytes;
    void* outData;
    int32_t outRowBytes;
    void* maskData;
    int32_t maskRowBytes;

    uint8_t isFloating;
    uint8_t haveMask;
    uint8_t autoMask;
    uint8_t hasClipboardImage; /* the document description's next one is the clipboard */

    uint32_t hostSignature;
    HostProc hostProc;
    int16_t imageMode;
    int32_t imageHRes; /* 16.16 fixed, pixels per inch */
    int32_t imageVRes;
    HostPoint floatCoord;
    HostPoint wholeSize;
    PlugInMonitor monitor;
    void* platformData;

    BufferProcs* bufferProcs;
    ResourceProcs* resourceProcs;
    ProcessEventProc processEvent;
    DisplayPixelsProc displayPixels;
    HandleProcs* handleProcs;
    AdvanceStateProc advanceState;
    ColorServicesProc colorServices;
    ImageServicesProcs* imageServicesProcs;
    PropertyProcs* propertyProcs;
    ChannelPortProcs* channelPortProcs;

    int16_t filterCase;
    int16_t inTransparencyMask; /* count of input transparency planes */
    int16_t outTransparencyMask; /* count of output transparency planes */
    int16_t inLayerMasks;

    DocumentDesc* documentInfo;
    HostBasic* basicSuite;
    void* plugInRef;
    int32_t depth;

    HostHandle iccProfileData;
    int32_t iccProfileSize;
    int32_t canUseICCProfiles;

    DescriptorParameters* descriptorParameters;
    BigDocumentData* bigDocumentData;
    void* reserved[8];
} FilterRecord;

/* The one function a plug-in exports. The record is an AboutRecord for selector 0. */
typedef void (*PluginEntryProc)(short selector, FilterRecord* record, void** data, short* result);
#define kPluginEntryName "EntryFI"

#ifdef __cplusplus
}
#endif

#endif
