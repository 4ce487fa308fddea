/* The proc tables and single procs of the filter record. Each table begins with its
   version and routine count; a routine is used only when the count covers it. */
#ifndef MARROWICK_HOSTAPI_HOSTPROCS_H
#define MARROWICK_HOSTAPI_HOSTPROCS_H

#include "hostapi/ChannelDescriptions.h"
#include "hostapi/ColorServices.h"
#include "hostapi/HostTypes.h"
#include "hostapi/PixelMap.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Handles: 1 new, 2 dispose, 3 size, 4 set size, 5 lock, 6 unlock, 7 recover space,
   8 dispose a handle the plug-in made itself. An unknown handle, or a locked one where
   that matters, answers an error. */
#define HANDLE_PROCS_VERSION 1
#define HANDLE_PROCS_COUNT 8
typedef struct HandleProcs {
    int16_t version;
    int16_t routineCount;
    HostHandle (*newHandle)(int32_t size);
    int16_t (*disposeHandle)(HostHandle h);
    int32_t (*getSize)(HostHandle h);
    int16_t (*setSize)(HostHandle h, int32_t size);
    char* (*lockHandle)(HostHandle h, uint8_t moveHigh);
    int16_t (*unlockHandle)(HostHandle h);
    void (*recoverSpace)(int32_t size);
    int16_t (*disposeRegularHandle)(HostHandle h);
} HandleProcs;

/* Buffers: 1 allocate, 2 lock, 3 unlock, 4 free, 5 free space. */
typedef struct QXBuffer QXBuffer;
#define BUFFER_PROCS_VERSION 1
#define BUFFER_PROCS_COUNT 5
typedef struct BufferProcs {
    int16_t version;
    int16_t routineCount;
    int16_t (*allocate)(int32_t size, QXBuffer** buffer);
    char* (*lock)(QXBuffer* buffer, uint8_t moveHigh);
    void (*unlock)(QXBuffer* buffer);
    void (*free)(QXBuffer* buffer);
    int32_t (*space)(void);
} BufferProcs;

/* Resources of the host document, by type and 1-based index: 1 count, 2 get (the handle
   stays the host's), 3 delete, 4 add (the bytes are copied). */
#define RESOURCE_PROCS_VERSION 3
#define RESOURCE_PROCS_COUNT 4
typedef struct ResourceProcs {
    int16_t version;
    int16_t routineCount;
    int16_t (*count)(uint32_t type);
    HostHandle (*get)(uint32_t type, int16_t index);
    int16_t (*remove)(uint32_t type, int16_t index);
    int16_t (*add)(uint32_t type, HostHandle data);
} ResourceProcs;

/* Properties by signature, key and index: 1 get, 2 set. A complex value comes back as a
   new handle that the caller disposes. */
#define PROPERTY_PROCS_VERSION 1
#define PROPERTY_PROCS_COUNT 2
typedef struct PropertyProcs {
    int16_t version;
    int16_t routineCount;
    int16_t (*getProperty)(uint32_t signature, uint32_t key, int32_t index, intptr_t* simpleValue,
                           HostHandle* complexValue);
    int16_t (*setProperty)(uint32_t signature, uint32_t key, int32_t index, intptr_t simpleValue,
                           HostHandle complexValue);
} PropertyProcs;

/* The record's own channel ports: 1 read (scaled; source and destination equal),
   2 write to the base level, 3 the read port behind a write port. */
#define CHANNEL_PORT_PROCS_VERSION 1
#define CHANNEL_PORT_PROCS_COUNT 3
typedef struct ChannelPortProcs {
    int16_t version;
    int16_t routineCount;
    int16_t (*readPixels)(ChannelPort port, const PortScaling* scaling, const HostRect32* rect,
                          const PixelMemoryDesc* destination, HostRect32* wroteRect);
    int16_t (*writeBasePixels)(ChannelPort port, const HostRect32* rect, const PixelMemoryDesc* source);
    int16_t (*readPortForWritePort)(ChannelPort* readPort, ChannelPort writePort);
} ChannelPortProcs;

/* Image services (resampling); the stand-in host offers none. */
#define IMAGE_SERVICES_PROCS_VERSION 1
typedef struct ImageServicesProcs {
    int16_t version;
    int16_t routineCount;
    HostRoutine interpolate1D;
    HostRoutine interpolate2D;
} ImageServicesProcs;

/* Scripting descriptors. A reader walks the keys of a descriptor handle. */
typedef struct DescriptorReaderOpaque* DescriptorReader;
typedef struct DescriptorWriterOpaque* DescriptorWriter;

/* 1 open, 2 close, 3 next key, 4 text as a new handle, then the typed getters. */
#define READ_DESCRIPTOR_PROCS_VERSION 1
#define READ_DESCRIPTOR_PROCS_COUNT 18
typedef struct ReadDescriptorProcs {
    int16_t version;
    int16_t routineCount;
    DescriptorReader (*open)(HostHandle descriptor, const uint32_t* keys);
    int16_t (*close)(DescriptorReader reader);
    uint8_t (*nextKey)(DescriptorReader reader, uint32_t* key, uint32_t* type, int32_t* flags);
    int16_t (*getText)(DescriptorReader reader, HostHandle* text);
    int16_t (*getInteger)(DescriptorReader reader, int32_t* value);
    int16_t (*getFloat)(DescriptorReader reader, double* value);
    int16_t (*getBoolean)(DescriptorReader reader, uint8_t* value);
    int16_t (*getEnumerated)(DescriptorReader reader, uint32_t* value);
    int16_t (*getUnitFloat)(DescriptorReader reader, uint32_t* unit, double* value);
    int16_t (*getString)(DescriptorReader reader, char* value, int32_t capacity);
    int16_t (*getClass)(DescriptorReader reader, uint32_t* value);
    int16_t (*getObject)(DescriptorReader reader, uint32_t* type, HostHandle* value);
    int16_t (*getCount)(DescriptorReader reader, uint32_t* value);
    HostRoutine getAlias;
    HostRoutine getReference;
    int16_t (*getPinnedInteger)(DescriptorReader reader, int32_t low, int32_t high, int32_t* value);
    int16_t (*getPinnedFloat)(DescriptorReader reader, const double* low, const double* high, double* value);
    int16_t (*getPinnedUnitFloat)(DescriptorReader reader, const double* low, const double* high, uint32_t* unit,
                                  double* value);
} ReadDescriptorProcs;

/* 1 open, 2 close (the descriptor comes back as a new handle), then the typed putters. */
#define WRITE_DESCRIPTOR_PROCS_VERSION 1
#define WRITE_DESCRIPTOR_PROCS_COUNT 14
typedef struct WriteDescriptorProcs {
    int16_t version;
    int16_t routineCount;
    DescriptorWriter (*open)(void);
    int16_t (*close)(DescriptorWriter writer, HostHandle* descriptor);
    int16_t (*putText)(DescriptorWriter writer, uint32_t key, HostHandle text);
    int16_t (*putInteger)(DescriptorWriter writer, uint32_t key, int32_t value);
    int16_t (*putFloat)(DescriptorWriter writer, uint32_t key, const double* value);
    int16_t (*putBoolean)(DescriptorWriter writer, uint32_t key, uint8_t value);
    int16_t (*putEnumerated)(DescriptorWriter writer, uint32_t key, uint32_t type, uint32_t value);
    int16_t (*putUnitFloat)(DescriptorWriter writer, uint32_t key, uint32_t unit, const double* value);
    int16_t (*putString)(DescriptorWriter writer, uint32_t key, const char* value);
    int16_t (*putClass)(DescriptorWriter writer, uint32_t key, uint32_t value);
    int16_t (*putObject)(DescriptorWriter writer, uint32_t key, uint32_t type, HostHandle value);
    int16_t (*putCount)(DescriptorWriter writer, uint32_t key, uint32_t value);
    HostRoutine putAlias;
    HostRoutine putReference;
} WriteDescriptorProcs;

/* The scripting state of the call: 0 dialog optional, 1 dialog required, 2 silent. */
enum { kPlayDialogOptional = 0, kPlayDialogRequired = 1, kPlayDialogSilent = 2 };

typedef struct DescriptorParameters {
    int16_t version;
    int16_t playInfo;
    int16_t recordInfo;
    HostHandle descriptor; /* in: the stored one; out: the one to store */
    WriteDescriptorProcs* writeDescriptorProcs;
    ReadDescriptorProcs* readDescriptorProcs;
} DescriptorParameters;

/* Single procs of the record. */
typedef uint8_t (*TestAbortProc)(void);
typedef void (*ProgressProc)(int32_t done, int32_t total);
typedef void (*HostProc)(int16_t selector, intptr_t* data);
typedef void (*ProcessEventProc)(void* event);
typedef int16_t (*AdvanceStateProc)(void);
typedef int16_t (*ColorServicesProc)(ColorServicesInfo* info);
/* Draws source (within the map's bounds) at (row, column) of the context's destination;
   the context is a DisplayContext. */
typedef int16_t (*DisplayPixelsProc)(const QXPixelMap* source, const HostRect* sourceRect, int32_t row, int32_t column,
                                     void* platformContext);

#ifdef __cplusplus
}
#endif

#endif
