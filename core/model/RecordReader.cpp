/*
 * Reads whitespace-separated values from a stream whose end is measured once, in the constructor.
 * The typed reads go through Read, which hands a failed extraction to Damaged, and Finite, Tick
 * and Count add range checks on top. Count relies on Remaining, which compares the current
 * position with the stored end.
 */
#include "core/model/RecordReader.h"

#include <cmath>
#include <limits>
#include <string>

namespace Tavolin {

namespace {

// Where a stream cannot tell its length, counts are still bounded by this.
constexpr std::uint64_t kUnknownRemaining = std::uint64_t(1) << 26;

} // namespace

// imbue hands back the old locale, so it is saved and replaced in one step; the other settings are
// saved before the body overwrites them. The stream has to outlive this object, whose destructor
// writes to it.
ClassicFormat::ClassicFormat(std::ios& stream)
    : stream_(stream), flags_(stream.flags()), precision_(stream.precision()), width_(stream.width()),
      fill_(stream.fill()), locale_(stream.imbue(std::locale::classic()))
{
    stream.flags(std::ios::dec | std::ios::skipws);
    stream.precision(6);
    stream.width(0);
    stream.fill(' ');
}

ClassicFormat::~ClassicFormat()
{
    stream_.imbue(locale_);
    stream_.fill(fill_);
    stream_.width(width_);
    stream_.precision(precision_);
    stream_.flags(flags_);
}

// end_ stays -1 when the stream cannot tell its length, which Remaining takes as unknown.
// Otherwise the position is put back, so reading starts where the caller left off.
RecordReader::RecordReader(std::istream& in) : in_(in)
{
    if (!in.good()) {
        return;
    }
    std::istream::pos_type const here = in.tellg();
    if (here == std::istream::pos_type(-1)) {
        in.clear(in.rdstate() & ~std::ios::failbit);
        return;
    }
    in.seekg(0, std::ios::end);
    std::istream::pos_type const end = in.tellg();
    in.seekg(here);
    if (end == std::istream::pos_type(-1) || !in.good()) {
        in.clear();
        in.seekg(here);
        return;
    }
    end_ = static_cast<std::int64_t>(end);
}

void RecordReader::Damaged(char const* what) const
{
    throw damaged_record(std::string("The record is damaged: ") + what + ".");
}

template <typename T>
T RecordReader::Read(char const* what)
{
    T value{};
    if (!(in_ >> value)) {
        Damaged(what);
    }
    return value;
}

unsigned RecordReader::Unsigned()
{
    return Read<unsigned>("an unsigned number cannot be read");
}

std::uint64_t RecordReader::U64()
{
    return Read<unsigned long long>("a 64-bit number cannot be read");
}

int RecordReader::Int()
{
    return Read<int>("an integer cannot be read");
}

// While ClassicFormat is in force boolalpha is off, and only 0 and 1 can be read.
bool RecordReader::Bool()
{
    return Read<bool>("a flag cannot be read");
}

double RecordReader::Finite()
{
    double const v = Read<double>("a number cannot be read");
    if (!std::isfinite(v)) {
        Damaged("a number is not finite");
    }
    return v;
}

double RecordReader::Tick()
{
    double const v = Finite();
    if (!(v > 0)) {
        Damaged("a tick distance is not above 0");
    }
    return v;
}

Point<double> RecordReader::FinitePoint()
{
    double const x = Finite();
    double const y = Finite();
    return {x, y};
}

std::uint64_t RecordReader::Remaining()
{
    if (end_ < 0 || !in_.good()) {
        return in_.good() ? kUnknownRemaining : 0;
    }
    std::istream::pos_type const here = in_.tellg();
    if (here == std::istream::pos_type(-1)) {
        in_.clear(in_.rdstate() & ~std::ios::failbit);
        return kUnknownRemaining;
    }
    std::int64_t const h = static_cast<std::int64_t>(here);
    return h < end_ ? static_cast<std::uint64_t>(end_ - h) : 0;
}

unsigned RecordReader::Count(unsigned valuesPerRecord)
{
    // n records of v values need at least 2nv - 1 characters, as the last value may lack a
    // separator. With 11 characters left and v = 3, room is 12 / 6 = 2. valuesPerRecord must not
    // be 0, as it divides.
    unsigned const n = Unsigned();
    // Every value takes at least one character and one separator.
    std::uint64_t const room = (Remaining() + 1) / (2 * std::uint64_t(valuesPerRecord));
    if (n > room) {
        Damaged("a count exceeds what the rest of the record can hold");
    }
    return n;
}

// Consumes the whitespace it skips. A stream that is no longer good counts as ended, so asking
// again after the end still gives true.
bool RecordReader::AtEnd()
{
    if (!in_.good()) {
        return true;
    }
    in_ >> std::ws;
    if (in_.eof()) {
        in_.clear(in_.rdstate() & ~std::ios::failbit);
        return true;
    }
    return !in_.good();
}

void WritePoint(std::ostream& out, Point<double> const& p)
{
    out << p.x << '\n' << p.y << '\n' << '\n';
}

} // namespace Tavolin
