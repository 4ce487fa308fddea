#include "framework/foundation/ResourceConversionThunk.h"

#include "platform/resources/ResourceFile.h"

namespace Kalvex {

namespace {

using Native::FourCharCode;

struct TypeRow {
    unsigned int low;
    unsigned int high;
    int state;
};

// The normal and rollover states share one image; the three dimmed states another.
constexpr TypeRow kTypes[] = {
    {FourCharCode("PNGf"), FourCharCode("HNGf"), 0}, {FourCharCode("PICn"), FourCharCode("HICn"), 0},
    {FourCharCode("PICr"), FourCharCode("HICr"), 0}, {FourCharCode("PICp"), FourCharCode("HICp"), 4},
    {FourCharCode("PICi"), FourCharCode("HICi"), 2}, {FourCharCode("PICd"), FourCharCode("HICd"), 2},
    {FourCharCode("PICx"), FourCharCode("HICx"), 2}, {FourCharCode("PIND"), FourCharCode("HIND"), 6},
};

} // namespace

CString ResourceConversionThunk::ConvertName(const char* name)
{
    CString text;
    if (name)
        text.AssignUTF8(reinterpret_cast<const unsigned char*>(name));
    if (text.EndsWith(CString(".png"), false))
        text = CString(text, 0, text.Count() - 4);
    return text;
}

bool ResourceConversionThunk::ConvertID(unsigned int type, ResourceIconState& state, ResourceIconResolution& resolution)
{
    state = kIconStateNone;
    resolution = kIconResolutionNone;
    for (const TypeRow& row : kTypes) {
        if (type == row.low || type == row.high) {
            state = ResourceIconState(row.state);
            resolution = type == row.low ? kIconResolutionLow : kIconResolutionHigh;
            return true;
        }
    }
    return false;
}

bool ResourceConversionThunk::ConvertIDFromLowToHigh(unsigned int type, unsigned int& result)
{
    for (const TypeRow& row : kTypes)
        if (type == row.low) {
            result = row.high;
            return true;
        }
    return false;
}

bool ResourceConversionThunk::ConvertIDFromHighToLow(unsigned int type, unsigned int& result)
{
    for (const TypeRow& row : kTypes)
        if (type == row.high) {
            result = row.low;
            return true;
        }
    return false;
}

} // namespace Kalvex
