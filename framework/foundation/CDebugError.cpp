/*
 * Gives a failed debugging check its texts: the message serves as the task and the source place as
 * the error, with a fixed text when the message or file pointer is null.
 */
#include "framework/foundation/CDebugError.h"

#include <string>

#include "framework/foundation/CString.h"

namespace Kalvex {

CDebugError::~CDebugError() = default;
bool CDebugError::IsSilent() const
{
    return false;
}
bool CDebugError::ShowAlert() const
{
    return true;
}

void CDebugError::GetTask(CString& task) const
{
    task = message_ ? message_ : "An unknown debugging error was generated.";
}

void CDebugError::GetError(CString& error) const
{
    if (!file_) {
        error = "File not specified.";
        return;
    }
    std::string text = std::string("File ") + file_ + ", Line " + std::to_string(line_) + ".";
    error = text.c_str();
}

} // namespace Kalvex
