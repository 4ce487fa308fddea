// Foreign bytes taken into the shared string, walked, converted and edited; and
// the same bytes unpacked as PackBits.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "framework/foundation/ByteUtilities.h"
#include "framework/foundation/CStrPos.h"
#include "framework/foundation/CString.h"

// Takes the input in as UTF-8, walks it to the end and back, and converts it to UTF-16 and to code
// points before the edits change it. Little is compared: a fault shows as a crash or a sanitizer
// report. PackBits unpacking reads the raw input, apart from the string.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace Kalvex;
    if (size > 4096)
        return 0;
    CString s;
    s.AssignUTF8(data, static_cast<unsigned int>(size));
    CStrPos at = s.First();
    unsigned int sum = 0;
    while (at.NotEnd())
        sum += at.CharInc();
    while (at.NotBegin())
        sum += at.DecChar();
    CArray<unsigned short, CObjectBlock> units;
    s.GetUTF16(units);
    CString back;
    back.AssignUTF16(units.Data(), static_cast<unsigned int>(units.Count()));
    CArray<unsigned int, CObjectBlock> points;
    s.GetUnicode(points);
    // With three characters the part is one long, since Count() - 2 stays at least 1.
    if (s.Count() > 2) {
        CString part = s.GetString(CStrPos(s, 1), s.Count() - 2);
        s.Insert(CStrPos(s, s.Count() / 2), part);
        s.Remove(CStrPos(s, 1), 3);
        s.CountAll(part);
    }
    s.RemoveAccelerator();
    s.TrimWhitespace(true, true);
    std::vector<CString> pieces;
    s.GetSegments(pieces, '/');
    // Two PackBits bytes can expand to 128, so ten can already ask for more than these 512.
    std::vector<unsigned char> out(512);
    unsigned int produced = 0;
    UnpackBytes(data, static_cast<unsigned int>(size), out.data(), static_cast<unsigned int>(out.size()), &produced);
    return static_cast<int>(sum & 0);
}
