#include "framework/controls/drawn/CNumber.h"

#include "framework/foundation/CStream.h"

namespace Kalvex {

CNumber& CNumber::Pin(const CNumber& minimum, const CNumber& maximum)
{
    if (minimum.value_ > value_)
        value_ = minimum.value_;
    else if (value_ > maximum.value_)
        value_ = maximum.value_;
    return *this;
}

void CNumber::GetStream(CStream& stream)
{
    double value;
    stream >> value;
    value_ = value;
}

void CNumber::PutStream(CStream& stream) const
{
    stream << value_;
}

} // namespace Kalvex
