/* Named suites: tables acquired from the basic suite by name and version and released
   alike. Each begins with its version and routine count; routines are counted from 1. */
#ifndef MARROWICK_HOSTAPI_HOSTSUITES_H
#define MARROWICK_HOSTAPI_HOSTSUITES_H

#include "hostapi/ChannelDescriptions.h"
#include "hostapi/HostTypes.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Acquire answers 0 and the suite through the out pointer, or an error and null. */
typedef struct HostBasic {
    int16_t version;
    int16_t routineCount;
    int32_t (*acquireSuite)(const char* name, int32_t version, const void** suite);
    int32_t (*releaseSuite)(const char* name, int32_t version);
} HostBasic;

#define HOST_BASIC_VERSION 1
#define HOST_BASIC_COUNT 2

#define kChannelPortsSuiteName "Marrowick ChannelPorts Suite for Plug-ins"
#define kChannelPortsSuiteVersion 3
#define kResourceSuiteName "Marrowick Resource Suite for Plug-ins"
#define kResourceSuiteVersion 3
#define kBufferSuiteName "Marrowick Buffer Suite for Plug-ins"
#define kBufferSuiteVersion 1
#define kExpressViewSuiteName "OS Direct ExpressView Suite"
#define kUtilitiesSuiteName "Marrowick Utilities Suite for Plug-ins"
#define kPaletteSuiteName "Marrowick Palette Suite"
#define kTokstringSuiteName "KL Tokstring Suite"
#define kTokstringDictionarySuiteName "KL Tokstring Dictionary Suite"
#define kUIHooksSuiteName "Marrowick UIHooks Suite for Plug-ins"
#define kMouseTrackingSuiteName "Marrowick Mouse Tracking Suite for Plug-ins"
#define kHelpSuiteName "Marrowick Help Suite for Plug-ins"
#define kFyrliteSuiteName "Velmora Fyrlite Suite"
#define kActionControlSuiteName "3eb7c480-8797-11d1-8da7-00c04fd5f7ee"
#define kActionReferenceSuiteName "df135117-c769-11d0-8079-00c04fd7ec47"
#define kActionDescriptorSuiteName "df135115-c769-11d0-8079-00c04fd7ec47"
#define kActionListSuiteName "df135116-c769-11d0-8079-00c04fd7ec47"

/* Channel ports, version 3. Only level 0 exists in the stand-in host. */
#define CHANNEL_PORTS_SUITE_COUNT 10
typedef struct ChannelPortsSuite3 {
    int16_t version;
    int16_t routineCount;
    int16_t (*countLevels)(ChannelPort port, int32_t* levels); /* 1 */
    int16_t (*getDepth)(ChannelPort port, int32_t* depth); /* 2 */
    int16_t (*getDataBounds)(ChannelPort port, HostRect32* bounds); /* 3 */
    int16_t (*getLevelBounds)(ChannelPort port, int32_t level, HostRect32* bounds); /* 4 */
    int16_t (*canRead)(ChannelPort port, uint8_t* canRead); /* 5 */
    int16_t (*canWrite)(ChannelPort port, uint8_t* canWrite); /* 6 */
    int16_t (*readPortForWritePort)(ChannelPort* readPort, ChannelPort writePort); /* 7 */
    int16_t (*writePixelsToBaseLevel)(ChannelPort port, const HostRect32* rect, const PixelMemoryDesc* source); /* 8 */
    int16_t (*getTileSize)(ChannelPort port, HostPoint32* size); /* 9 */
    int16_t (*readPixelsFromLevel)(ChannelPort port, int32_t level, const HostRect32* rect,
                                   const PixelMemoryDesc* destination); /* 10 */
} ChannelPortsSuite3;

/* Resources of the host document, version 3: the record's resource routines. */
#define RESOURCE_SUITE_COUNT 4
typedef struct ResourceSuite3 {
    int16_t version;
    int16_t routineCount;
    int16_t (*count)(uint32_t type);
    HostHandle (*get)(uint32_t type, int16_t index);
    int16_t (*remove)(uint32_t type, int16_t index);
    int16_t (*add)(uint32_t type, HostHandle data);
} ResourceSuite3;

/* Buffers, version 1: 1 new (a requested size, lowered towards the minimum when the host
   must), 2 dispose (clears the pointer). */
#define BUFFER_SUITE_COUNT 4
typedef struct BufferSuite1 {
    int16_t version;
    int16_t routineCount;
    char* (*newBuffer)(uint32_t* requestedSize, uint32_t minimumSize);
    void (*disposeBuffer)(char** buffer);
    uint32_t (*getSize)(char* buffer);
    uint32_t (*getSpace)(void);
} BufferSuite1;

/* Palettes, version 1: 1 show (0) or hide (1) the host's palettes. */
typedef struct PaletteSuite1 {
    int16_t version;
    int16_t routineCount;
    int16_t (*showHide)(int32_t hide);
} PaletteSuite1;

/* Host strings. */
typedef struct HostStringOpaque* HostString;

/* Tokstring suite, version 1: 1 make from UTF-16, 14 release, 18 length in UTF-16 units
   with the terminator, 19 copy the units. */
typedef struct TokstringSuite1 {
    int16_t version;
    int16_t routineCount;
    int16_t (*makeFromUTF16)(const uint16_t* units, uint32_t length, HostString* string); /* 1 */
    HostRoutine routine2, routine3, routine4, routine5, routine6, routine7, routine8, routine9, routine10, routine11,
        routine12, routine13;
    int16_t (*release)(HostString string); /* 14 */
    HostRoutine routine15, routine16, routine17;
    int16_t (*lengthUTF16)(HostString string, uint32_t* length); /* 18 */
    int16_t (*getUTF16)(HostString string, uint16_t* units, uint32_t capacity, uint8_t swap); /* 19 */
} TokstringSuite1;

/* Tokstring dictionary suite, version 1: 3 look up a key for a plug-in. */
typedef struct TokstringDictionarySuite1 {
    int16_t version;
    int16_t routineCount;
    HostRoutine routine1, routine2;
    int16_t (*lookUp)(void* plugInRef, const char* utf8, HostString* string, uint32_t byteLength); /* 3 */
} TokstringDictionarySuite1;

/* Utilities, version 1: 5 translate a Pascal string into UTF-16 (answers the count of
   units written, terminator included). */
typedef struct UtilitiesSuite1 {
    int16_t version;
    int16_t routineCount;
    HostRoutine routine1, routine2, routine3, routine4;
    int32_t (*translatePascal)(const unsigned char* text, int32_t capacity, uint16_t* units, int32_t flags); /* 5 */
} UtilitiesSuite1;

/* Express view, version 3: 17 the same translation as the utilities' fifth routine. */
typedef struct ExpressViewSuite3 {
    int16_t version;
    int16_t routineCount;
    HostRoutine routine1, routine2, routine3, routine4, routine5, routine6, routine7, routine8, routine9, routine10,
        routine11, routine12, routine13, routine14, routine15, routine16;
    int32_t (*translatePascal)(const unsigned char* text, int32_t capacity, uint16_t* units, int32_t flags); /* 17 */
} ExpressViewSuite3;

/* Help, version 2: 10 answers whether the host is the consumer edition. */
typedef struct HelpSuite2 {
    int16_t version;
    int16_t routineCount;
    HostRoutine routine1, routine2, routine3, routine4, routine5, routine6, routine7, routine8, routine9;
    uint8_t (*isConsumerEdition)(void); /* 10 */
} HelpSuite2;

/* Usage analytics, version 1. */
typedef struct FyrliteSuite1 {
    int16_t version;
    int16_t routineCount;
    int16_t (*logEvent)(const char* category, const char* name, const char* value, int32_t flags);
    int16_t (*newDataGroup)(const char* category, const char* name, const char* value, int32_t* group);
    int16_t (*addToGroup)(int32_t group, const char* name, const char* value);
} FyrliteSuite1;

/* UI hooks and mouse tracking: tables whose routines the plug-in does not call by position. */
typedef struct UIHooksSuite {
    int16_t version;
    int16_t routineCount;
    HostRoutine routines[8];
} UIHooksSuite;

typedef struct MouseTrackingSuite {
    int16_t version;
    int16_t routineCount;
    HostRoutine routines[4];
} MouseTrackingSuite;

/* Action descriptors, version 5: 1 make, 2 free, 40 as a handle, 42 put a host string. */
typedef struct ActionDescriptorOpaque* ActionDescriptor;
typedef struct ActionDescriptorSuite5 {
    int16_t version;
    int16_t routineCount;
    int16_t (*make)(ActionDescriptor* descriptor); /* 1 */
    int16_t (*free)(ActionDescriptor descriptor); /* 2 */
    HostRoutine routines3to39[37];
    int16_t (*asHandle)(ActionDescriptor descriptor, HostHandle* handle); /* 40 */
    HostRoutine routine41;
    int16_t (*putString)(ActionDescriptor descriptor, uint32_t key, HostString value); /* 42 */
} ActionDescriptorSuite5;

/* Action control, reference and list suites: not called by position. */
typedef struct ActionSuite {
    int16_t version;
    int16_t routineCount;
    HostRoutine routines[16];
} ActionSuite;

#ifdef __cplusplus
}
#endif

#endif
