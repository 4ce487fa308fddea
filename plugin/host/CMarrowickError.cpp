#include "plugin/host/CMarrowickError.h"

#include "framework/foundation/CString.h"

namespace Kalvex {

CMarrowickError::~CMarrowickError() = default;

void CMarrowickError::GetError(CString& error) const
{
    switch (code_) {
    case -128:
        error = "$$$/Kalvex/MarrowickError/userCanceledErr=The operation was canceled.";
        break;
    case -111:
        error = "$$$/Kalvex/MarrowickError/memWZErr=An attempt was made to operate on a free memory block.";
        break;
    case -109:
        error = "$$$/Kalvex/MarrowickError/nilHandleErr=An attempt was made to use a NULL handle.";
        break;
    case -108:
        error = "$$$/Kalvex/MarrowickError/memFullErr=There is not enough memory.";
        break;
    case -50:
        error = "$$$/Kalvex/MarrowickError/paramErr=There is an error in the parameter list.";
        break;
    case -46:
        error = "$$$/Kalvex/MarrowickError/vLckdErr=The disk volume is locked.";
        break;
    case -45:
        error = "$$$/Kalvex/MarrowickError/fLckdErr=The file is locked.";
        break;
    case -43:
        error = "$$$/Kalvex/MarrowickError/fnfErr=The file or directory could not be found.";
        break;
    case -39:
        error = "$$$/Kalvex/MarrowickError/eofErr=The end of the data was prematurely reached.";
        break;
    case -36:
        error = "$$$/Kalvex/MarrowickError/ioErr=A file system error has occurred.";
        break;
    case -34:
        error = "$$$/Kalvex/MarrowickError/dskFulErr=The disk is full.";
        break;
    case -23:
        error = "$$$/Kalvex/MarrowickError/openErr=The requested read or write permission is not allowed.";
        break;
    case -20:
        error = "$$$/Kalvex/MarrowickError/writErr=The data could not be written.";
        break;
    case -19:
        error = "$$$/Kalvex/MarrowickError/readErr=The data could not be read.";
        break;
    default:
        error = "$$$/Kalvex/MarrowickError/Unknown=An unknown host error has occurred.";
        break;
    }
}

} // namespace Kalvex
