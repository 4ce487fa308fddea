/*
 * Stores a window placement as a version, a length and a payload, and turns its size, position and
 * margin into a content rectangle. Writing builds the payload in memory first because its length
 * goes ahead of it. Reading fills a copy and assigns it last, so a failure midway leaves the
 * object as it was. Both directions must keep the same field order and widths.
 */
#include "framework/ui/CWindowState.h"

#include "framework/foundation/CContainer.h"
#include "framework/foundation/KalvexMath.h"
#include "framework/foundation/ValueConversion.h"

namespace Kalvex {

namespace {

constexpr std::uint32_t kVersion = 2;
// State and monitor take 4 bytes each, the two rectangles 16 each, size and position 8 each, the
// margins 2 each: 8 + 32 + 16 + 4 = 60.
constexpr std::uint32_t kPayloadLength = 60;

int RoundToInt(double x)
{
    return ConvertField<int>(RoundF(x));
}

void GetRect(CStream& s, CRectL& r)
{
    r.left = s.Get_num32();
    r.top = s.Get_num32();
    r.right = s.Get_num32();
    r.bottom = s.Get_num32();
}

void PutRect(CStream& s, const CRectL& r)
{
    s.Put_num32(r.left);
    s.Put_num32(r.top);
    s.Put_num32(r.right);
    s.Put_num32(r.bottom);
}

} // namespace

void CWindowState::PutStream(CStream& stream) const
{
    CMemoryContainer payload(4096);
    payload.swap = stream.swap;
    payload.Put_num32(state_);
    payload.Put_num32(monitor_);
    PutRect(payload, last_);
    PutRect(payload, user_);
    payload.Put_num32(size_.h);
    payload.Put_num32(size_.v);
    payload.Put_num32(position_.h);
    payload.Put_num32(position_.v);
    payload.Put_num16(slop_.h);
    payload.Put_num16(slop_.v);
    stream.Put_unum32(kVersion);
    stream.Put_unum32(static_cast<std::uint32_t>(payload.GetLength()));
    stream.PutBuffer(payload);
}

void CWindowState::GetStream(CStream& stream)
{
    const std::uint32_t version = stream.Get_unum32();
    const std::uint32_t length = stream.Get_unum32();
    if (version != kVersion || length < kPayloadLength) {
        // The length is already read, so this lands just past the record.
        stream.Skip(length);
        return;
    }
    // The whole payload comes in first, so a record cut short fails before any field
    // changes.
    CMemoryContainer payload(4096);
    stream.GetBuffer(payload, length);
    CWindowState read(*this);
    read.state_ = static_cast<EWindowState>(payload.Get_num32());
    read.monitor_ = static_cast<EMonitor>(payload.Get_num32());
    GetRect(payload, read.last_);
    GetRect(payload, read.user_);
    read.size_.h = payload.Get_num32();
    read.size_.v = payload.Get_num32();
    read.position_.h = payload.Get_num32();
    read.position_.v = payload.Get_num32();
    read.slop_.h = payload.Get_num16();
    read.slop_.v = payload.Get_num16();
    *this = read;
}

void CWindowState::GetDefaultBounds(const CRectL& screen, const CRectL& delta, CRectL& r) const
{
    const CRectL s(screen.left + slop_.h, screen.top + slop_.v, screen.right - slop_.h, screen.bottom - slop_.v);
    const int dh = delta.right - delta.left;
    const int dv = delta.bottom - delta.top;
    int frameWidth, contentWidth, frameHeight, contentHeight;
    if (size_.h < 0) {
        frameWidth = RoundToInt((double(s.right) - s.left) * (-size_.h / 100.0));
        contentWidth = frameWidth - dh;
    } else {
        contentWidth = std::max(size_.h, 1);
        frameWidth = contentWidth + dh;
    }
    if (size_.v < 0) {
        frameHeight = RoundToInt((double(s.bottom) - s.top) * (-size_.v / 100.0));
        contentHeight = frameHeight - dv;
    } else {
        contentHeight = std::max(size_.v, 1);
        frameHeight = contentHeight + dv;
    }
    int frameLeft =
        position_.h < 0 ? RoundToInt((double(s.right) - frameWidth - s.left) * (-position_.h / 100.0)) : position_.h;
    int frameTop =
        position_.v < 0 ? RoundToInt((double(s.bottom) - frameHeight - s.top) * (-position_.v / 100.0)) : position_.v;
    frameLeft += s.left;
    frameTop += s.top;
    // Back from frame to content: frame left 251 with delta.left -1 gives 252.
    r.left = frameLeft - delta.left;
    r.top = frameTop - delta.top;
    r.right = r.left + contentWidth;
    r.bottom = r.top + contentHeight;
}

} // namespace Kalvex
