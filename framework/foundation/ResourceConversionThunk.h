#pragma once
// Translates resource types into the icon index's (state, resolution) pairs and
// between the low- and high-resolution twins ('PICp' and 'HICp').

#include "framework/foundation/CString.h"
#include "framework/foundation/ResourceDataProvider.h"

namespace Kalvex {

class ResourceConversionThunk {
public:
    virtual ~ResourceConversionThunk() = default;
    // The name without a final ".png" in any letter case.
    virtual CString ConvertName(const char* name);
    virtual bool ConvertID(unsigned int type, ResourceIconState& state, ResourceIconResolution& resolution);
    virtual bool ConvertIDFromLowToHigh(unsigned int type, unsigned int& result);
    virtual bool ConvertIDFromHighToLow(unsigned int type, unsigned int& result);
};

} // namespace Kalvex
