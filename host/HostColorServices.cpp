/*
 * Answers colour requests that arrive through a plain function pointer, which carries no object,
 * so the picker to ask is found through one global. Constructing a picker puts it in that global
 * and remembers the one before, which the destructor brings back. Serve records a request, checks
 * it, takes an answer from the queue or the chooser, and writes the colour into the caller's
 * record.
 */
#include "host/HostColorServices.h"

#include <algorithm>
#include <sstream>

#include "host/HostFailure.h"

namespace Host {

namespace {

HostColorServices* gCurrent = nullptr;

std::int16_t ServeCurrent(ColorServicesInfo* info)
{
    return gCurrent ? gCurrent->Serve(info) : HostColorServices::kBadRequest;
}

std::string Trim(const std::string& s)
{
    std::size_t b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos)
        return {};
    return s.substr(b, s.find_last_not_of(" \t\r") - b + 1);
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace

// "#FF8000, cancel" gives 255, 128, 0 and then a cancel. A blank value gives an empty list, which
// leaves Serve free to ask a chooser; an empty item between two commas throws.
std::vector<ColorAnswer> ParseColorAnswers(const std::string& value)
{
    std::vector<ColorAnswer> answers;
    if (Trim(value).empty())
        return answers;
    std::istringstream list(value);
    std::string item;
    while (std::getline(list, item, ',')) {
        item = Trim(item);
        ColorAnswer a;
        if (item == "cancel") {
            answers.push_back(a);
            continue;
        }
        if (item.size() != 7 || item[0] != '#')
            throw HostFailure("colour answer \"" + item + "\": expected #RRGGBB or cancel");
        for (int i = 0; i < 3; ++i) {
            int hi = HexDigit(item[std::size_t(1 + 2 * i)]), lo = HexDigit(item[std::size_t(2 + 2 * i)]);
            if (hi < 0 || lo < 0)
                throw HostFailure("colour answer \"" + item + "\": expected #RRGGBB or cancel");
            a.rgb[i] = std::uint8_t(hi * 16 + lo);
        }
        a.cancel = false;
        answers.push_back(a);
    }
    return answers;
}

HostColorServices::HostColorServices(std::vector<ColorAnswer> answers)
    : answers_(std::move(answers)), previous_(gCurrent)
{
    gCurrent = this;
}

HostColorServices::~HostColorServices()
{
    // When a later picker has taken over, the global is left to it.
    if (gCurrent == this)
        gCurrent = previous_;
}

ColorServicesProc HostColorServices::Proc()
{
    return &ServeCurrent;
}

std::int16_t HostColorServices::Serve(ColorServicesInfo* info)
{
    if (!info)
        return kBadRequest;
    Request r{info->infoSize, info->selector, info->sourceSpace, info->resultSpace, {}, info->prompt != nullptr};
    for (int i = 0; i < 4; ++i)
        r.components[i] = info->components[i];
    // Kept before the checks, so that refused requests are in the list too.
    requests_.push_back(r);
    if (info->infoSize != COLOR_SERVICES_INFO_SIZE || info->selector != kColorServicesChooseColor
        || (info->resultSpace != 0 && info->resultSpace != 4))
        return kBadRequest;
    // Starts as a cancel, which stands when neither branch below applies. Used answers stay in
    // answers_ and just next_ moves on, so a queue that has run out is not empty() and does not
    // fall through to the chooser.
    ColorAnswer a;
    if (next_ < answers_.size()) {
        a = answers_[next_++];
    } else if (answers_.empty() && chooser_) {
        // The chooser starts from the colour asked about, in 8-bit RGB as it came.
        for (int i = 0; i < 3; ++i)
            a.rgb[i] = std::uint8_t(std::min<std::uint16_t>(info->components[i], 255));
        a.cancel = !chooser_(a.rgb);
    }
    // On a cancel the caller's components stay as they came.
    if (a.cancel)
        return kCancelled;
    // The added 1 rounds the mean to the nearest: 255, 128, 0 gives 384 / 3 = 128.
    if (info->resultSpace == 4) {
        info->components[0] = std::uint16_t((a.rgb[0] + a.rgb[1] + a.rgb[2] + 1) / 3);
        info->components[1] = info->components[2] = info->components[3] = 0;
    } else {
        for (int i = 0; i < 3; ++i)
            info->components[i] = a.rgb[i];
        info->components[3] = 0;
    }
    info->resultInGamut = 1;
    return 0;
}

} // namespace Host
