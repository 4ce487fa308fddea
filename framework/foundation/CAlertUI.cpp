/*
 * Keeps one installed user-interface object and falls back to a static one, so Get never returns
 * null. Install stores the bare pointer and takes no ownership.
 */
#include "framework/foundation/CAlertUI.h"

#include <cstdio>
#include <string>

namespace Kalvex {

namespace {
// The text the user would read: a localisable key resolved as the alert resolves it.
std::string Shown(const CString& text)
{
    // ConvertTokstring works in place, so the caller's const text is copied first.
    CString copy(text);
    copy.ConvertTokstring();
    return copy.GetUTF8String();
}

class CFallbackAlertUI : public CAlertUI {
public:
    void Beep() override {}
    void RunAlert(int, int, int, const CString& message, const CString& detail, const CString& title) override
    {
        std::string line = Shown(title) + ": " + Shown(message);
        if (const std::string more = Shown(detail); !more.empty())
            line += " " + more;
        std::fprintf(stderr, "%s\n", line.c_str());
    }
};

CFallbackAlertUI gFallback;
CAlertUI* gInstalled = nullptr;
} // namespace

CAlertUI::~CAlertUI()
{
    // Withdraws the installed object as it dies, so Get cannot return a dangling pointer.
    if (gInstalled == this)
        gInstalled = nullptr;
}

CAlertUI* CAlertUI::Get()
{
    return gInstalled ? gInstalled : &gFallback;
}
void CAlertUI::Install(CAlertUI* ui)
{
    gInstalled = ui;
}

} // namespace Kalvex
