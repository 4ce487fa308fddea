#include "core/exchange/WriteDoubleAsText.h"

#include <charconv>

namespace Tavolin {

OByteStream& WriteDoubleAsText(OByteStream& stream, double const& value)
{
    // to_chars is locale-independent and, with a precision, the %g form.
    char text[32];
    auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::general, 6);
    for (char const* c = text; c != result.ptr; ++c)
        stream.Put(static_cast<unsigned char>(*c));
    return stream;
}

} // namespace Tavolin
