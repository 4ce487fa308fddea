#include "framework/foundation/CAlertUI.h"

#include <cstdio>

namespace Kalvex {

namespace {
class CFallbackAlertUI : public CAlertUI {
public:
    void Beep() override {}
    void RunAlert(int, int, int, const CString& message, const CString& detail, const CString& title) override
    {
        std::fprintf(stderr, "%s: %s %s\n", title.GetUTF8String().c_str(), message.GetUTF8String().c_str(),
                     detail.GetUTF8String().c_str());
    }
};

CFallbackAlertUI gFallback;
CAlertUI* gInstalled = nullptr;
} // namespace

CAlertUI::~CAlertUI()
{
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
