#pragma once
// An event time: seconds since the system started, the timebase of event stamps.

namespace Kalvex {

class CSystemTime {
public:
    constexpr CSystemTime() = default;
    constexpr explicit CSystemTime(double seconds) : seconds_(seconds) {}

    static CSystemTime Now();
    // The user's double-click interval; 0.5 s unless the setting holds a positive value.
    static CSystemTime DoubleClick();
    // The double-click setting as the user-interface layer reads it from the desktop.
    static void SetDoubleClickSetting(float seconds);

    double GetSeconds() const { return seconds_; }
    void SetSeconds(double seconds) { seconds_ = seconds; }

    // The time in tenths, sixtieths, hundredths and thousandths, rounded half away from zero.
    int Get10ths() const;
    int Get60ths() const;
    int Get100ths() const;
    int Get1000ths() const;
    unsigned int GetOSTime() const; // ticks of a sixtieth
    void Set10ths(int value) { seconds_ = value / 10.0; }
    void Set60ths(int value) { seconds_ = value / 60.0; }
    void Set100ths(int value) { seconds_ = value / 100.0; }
    void Set1000ths(int value) { seconds_ = value / 1000.0; }
    void SetOSTime(unsigned int ticks) { seconds_ = ticks / 60.0; }

    friend bool operator==(const CSystemTime& a, const CSystemTime& b) { return a.seconds_ == b.seconds_; }
    friend bool operator<(const CSystemTime& a, const CSystemTime& b) { return a.seconds_ < b.seconds_; }

private:
    double seconds_ = 0;
};

} // namespace Kalvex
