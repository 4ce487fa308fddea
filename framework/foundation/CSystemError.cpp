#include "framework/foundation/CSystemError.h"

#include "framework/foundation/CString.h"
#include "framework/foundation/DebugMessage.h"
#include "platform/system/Memory.h"

namespace Kalvex {

namespace {
struct CodeText {
    int code;
    const char* text;
};

constexpr CodeText kTexts[] = {
    {-5000, "$$$/Kalvex/SystemError/Mac/wrPermErr=A write permissions error has occurred."},
    {-1410, "$$$/Kalvex/SystemError/Mac/errFSNameTooLong=The file name is too long."},
    // The system's own: a file-size limit is no full disk, and the user must not be sent
    // to free space that is there.
    {-1320, "$$$/Kalvex/SystemError/fileTooLargeErr=The file would be larger than the file size limit allows."},
    {-500, "$$$/Kalvex/SystemError/Mac/rgnTooBigErr=The bitmap is too complex to be made into a region."},
    {-193, "$$$/Kalvex/SystemError/Mac/resFNotFound=The resource file could not be found."},
    {-192, "$$$/Kalvex/SystemError/Mac/resNotFound=The resource could not be found."},
    {-147, "$$$/Kalvex/SystemError/Mac/rgnTooBigError=The region is too big or complex."},
    {-124, "$$$/Kalvex/SystemError/Mac/volGoneErr=The server volume has been disconnected."},
    {-123, "$$$/Kalvex/SystemError/Mac/wrgVolTypErr=The volume is not a compatible type."},
    {-122, "$$$/Kalvex/SystemError/Mac/badMovErr=An attempt was made to move a directory into an enclosing directory."},
    {-120, "$$$/Kalvex/SystemError/Mac/dirNFErr=The directory could not be found."},
    {-108, "$$$/Kalvex/SystemError/Mac/memFullErr=There is not enough memory."},
    {-61, "$$$/Kalvex/SystemError/Mac/wrPermErr=A write permissions error has occurred."},
    {-59, "$$$/Kalvex/SystemError/Mac/fsRnErr=An internal file system error has occurred."},
    {-58, "$$$/Kalvex/SystemError/Mac/extFSErr=An external file system error has occurred."},
    {-57, "$$$/Kalvex/SystemError/Mac/noMacDskErr=The disk is not a Macintosh disk."},
    {-56, "$$$/Kalvex/SystemError/Mac/nsDrvErr=The specified disk drive could not be found."},
    {-54, "$$$/Kalvex/SystemError/Mac/permErr=The file is locked."},
    {-53, "$$$/Kalvex/SystemError/Mac/volOffLinErr=The specified volume is off-line."},
    {-49, "$$$/Kalvex/SystemError/Mac/opWrErr=The file is already open for writing."},
    {-48, "$$$/Kalvex/SystemError/Mac/dupFNErr=A file or directory already exists with the same name."},
    {-47, "$$$/Kalvex/SystemError/Mac/fBsyErr=The file is busy."},
    {-46, "$$$/Kalvex/SystemError/Mac/vLckdErr=The disk volume is locked."},
    {-45, "$$$/Kalvex/SystemError/Mac/fLckdErr=The file is locked."},
    {-44, "$$$/Kalvex/SystemError/Mac/wPrErr=The disk volume is locked."},
    {-43, "$$$/Kalvex/SystemError/Mac/fnfErr=The file or directory could not be found."},
    {-42, "$$$/Kalvex/SystemError/Mac/tmfoErr=Too many files are open at the same time."},
    {-39, "$$$/Kalvex/SystemError/Mac/eofErr=The end of the file was prematurely reached."},
    {-38, "$$$/Kalvex/SystemError/Mac/fnOpnErr=The file is not open."},
    {-37, "$$$/Kalvex/SystemError/Mac/bdNamErr=The file name is invalid or contains illegal characters."},
    {-36, "$$$/Kalvex/SystemError/Mac/ioErr=A file system I/O error has occurred."},
    {-35, "$$$/Kalvex/SystemError/Mac/nsvErr=The specified volume could not be found."},
    {-34, "$$$/Kalvex/SystemError/Mac/dskFulErr=The disk is full."},
    {-33, "$$$/Kalvex/SystemError/Mac/dirFulErr=The directory is full."},
    {-27, "$$$/Kalvex/SystemError/Mac/abortErr=The I/O operation was aborted."},
    {-23, "$$$/Kalvex/SystemError/Mac/openErr=The requested read or write permission is not allowed."},
};

constexpr const char* kUnknown = "$$$/Kalvex/SystemError/Mac/Unknown=An unknown operating system error has occurred.";

thread_local short gResError = 0;

int MemoryCode()
{
    int code = static_cast<short>(Native::MemoryError());
    return code ? code : -108;
}

int ResourceCode(int fallback)
{
    int code = ResError();
    return code ? code : fallback;
}
} // namespace

CSystemError::~CSystemError() = default;
bool CSystemError::IsSilent() const
{
    return false;
}
bool CSystemError::ShowAlert() const
{
    return true;
}

void CSystemError::GetError(CString& error) const
{
    for (const CodeText& entry : kTexts) {
        if (entry.code == code_) {
            error = entry.text;
            return;
        }
    }
    error = kUnknown;
}

short ResError()
{
    return gResError;
}
void SetResError(short code)
{
    gResError = code;
}

void RSThrow(int code)
{
    if (code != 0)
        throw CSystemError(code);
}

void RSThrowNull(const void* p)
{
    if (!p)
        throw CSystemError(-108);
}

void RSThrowMemNull(const void* p)
{
    if (!p)
        throw CSystemError(MemoryCode());
}

void RSThrowResNull(const void* p)
{
    if (!p)
        throw CSystemError(ResourceCode(-192));
}

void RSThrowResNeg(short value)
{
    if (value < 0)
        throw CSystemError(ResourceCode(-193));
}

void RSThrowQDNull(const void*) {}

void DSThrow(int code, const char* file, int line)
{
    if (code == 0)
        return;
    DebugMessage("Exception thrown: \"CSystemError from OSThrow\".", file, line, false);
    throw CSystemError(code);
}

void DSThrowNull(const void* p, const char* file, int line)
{
    if (p)
        return;
    DebugMessage("Exception thrown: \"CSystemError from OSThrowNull\".", file, line, false);
    throw CSystemError(-108);
}

void DSThrowMemNull(const void* p, const char* file, int line)
{
    if (p)
        return;
    int code = MemoryCode(); // read before the log line can disturb it
    DebugMessage("Exception thrown: \"CSystemError from OSThrowMemNull\".", file, line, false);
    throw CSystemError(code);
}

void DSThrowResNull(const void* p, const char* file, int line)
{
    if (p)
        return;
    int code = ResourceCode(-192);
    DebugMessage("Exception thrown: \"CSystemError from OSThrowResNull\".", file, line, false);
    throw CSystemError(code);
}

void DSThrowResNeg(short value, const char* file, int line)
{
    if (value >= 0)
        return;
    int code = ResourceCode(-193);
    DebugMessage("Exception thrown: \"CSystemError from OSThrowResNeg\".", file, line, false);
    throw CSystemError(code);
}

void DSThrowQDNull(const void*, const char*, int) {}

} // namespace Kalvex
