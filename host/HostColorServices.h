#pragma once
// The host's colour picker: a chooser the user answers (on the desktop, the one the
// plug-in's platform shows), or, for tests and scripted runs, a queue of answers from
// the settings ("#RRGGBB" or "cancel"; cancel once the queue is empty). Every request
// is kept as it came for the tests to read.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "hostapi/HostProcs.h"

namespace Host {

struct ColorAnswer {
    bool cancel = true;
    std::uint8_t rgb[3] = {0, 0, 0};
};

// The settings' "colorAnswers" value: answers separated by commas. Throws
// HostFailure for anything else.
std::vector<ColorAnswer> ParseColorAnswers(const std::string& value);

class HostColorServices {
public:
    // What reached the picker, copied before it answered.
    struct Request {
        std::int32_t infoSize;
        std::int16_t selector;
        std::int16_t sourceSpace;
        std::int16_t resultSpace;
        std::uint16_t components[4];
        bool hadPrompt;
    };

    // Results besides 0: the user cancelled, and a request the host cannot serve.
    static constexpr std::int16_t kCancelled = -128;
    static constexpr std::int16_t kBadRequest = -50;

    explicit HostColorServices(std::vector<ColorAnswer> answers = {});
    ~HostColorServices();
    HostColorServices(const HostColorServices&) = delete;
    HostColorServices& operator=(const HostColorServices&) = delete;

    // The record's procedure; it serves the services made last that still live.
    static ColorServicesProc Proc();

    // Answers in the result space: RGB (0) as 8-bit red, green and blue, gray (4) as
    // (R + G + B + 1) / 3 in the first component; other spaces and selectors are refused.
    std::int16_t Serve(ColorServicesInfo* info);

    // Shows the colour in rgb and answers whether the user chose one (then in rgb).
    using Chooser = std::function<bool(std::uint8_t (&rgb)[3])>;
    // Asked when no answer is queued and none was ever given (answers given once mean
    // a scripted picker: cancel when they run out). Without one the picker cancels.
    void SetChooser(Chooser chooser) { chooser_ = std::move(chooser); }

    void Queue(const ColorAnswer& answer) { answers_.push_back(answer); }
    const std::vector<Request>& Requests() const { return requests_; }
    std::size_t AnswersLeft() const { return answers_.size() - next_; }

private:
    std::vector<ColorAnswer> answers_;
    std::size_t next_ = 0;
    std::vector<Request> requests_;
    Chooser chooser_;
    HostColorServices* previous_;
};

} // namespace Host
