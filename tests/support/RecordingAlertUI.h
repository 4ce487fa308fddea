#pragma once
// Installs itself as the reporter's user interface for its lifetime and records
// every beep and alert instead of showing them.
#include <string>
#include <vector>

#include "framework/foundation/CAlertUI.h"

namespace support {

class RecordingAlertUI : public Kalvex::CAlertUI {
public:
    struct Alert {
        int style, icon, mode;
        std::string message, detail, title;
    };

    RecordingAlertUI() { Install(this); }
    ~RecordingAlertUI() override { Install(nullptr); }

    void Beep() override { ++beeps; }
    void RunAlert(int style, int icon, int mode, const Kalvex::CString& message, const Kalvex::CString& detail,
                  const Kalvex::CString& title) override
    {
        alerts.push_back({style, icon, mode, message.GetUTF8String(), detail.GetUTF8String(), title.GetUTF8String()});
    }

    int beeps = 0;
    std::vector<Alert> alerts;
};

} // namespace support
