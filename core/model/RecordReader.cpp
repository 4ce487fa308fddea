#include "core/model/RecordReader.h"

#include <cmath>
#include <limits>
#include <string>

namespace Tavolin {

namespace {

// Where a stream cannot tell its length, counts are still bounded by this.
constexpr std::uint64_t kUnknownRemaining = std::uint64_t(1) << 26;

} // namespace

ClassicFormat::ClassicFormat(std::ios& stream)
    : mStream(stream), mFlags(stream.flags()), mPrecision(stream.precision()), mWidth(stream.width()),
      mFill(stream.fill()), mLocale(stream.imbue(std::locale::classic()))
{
    stream.flags(std::ios::dec | std::ios::skipws);
    stream.precision(6);
    stream.width(0);
    stream.fill(' ');
}

ClassicFormat::~ClassicFormat()
{
    mStream.imbue(mLocale);
    mStream.fill(mFill);
    mStream.width(mWidth);
    mStream.precision(mPrecision);
    mStream.flags(mFlags);
}

RecordReader::RecordReader(std::istream& in) : mIn(in)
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
    mEnd = static_cast<std::int64_t>(end);
}

void RecordReader::Damaged(char const* what) const
{
    throw damaged_record(std::string("The record is damaged: ") + what + ".");
}

template <typename T>
T RecordReader::Read(char const* what)
{
    T value{};
    if (!(mIn >> value)) {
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
    if (mEnd < 0 || !mIn.good()) {
        return mIn.good() ? kUnknownRemaining : 0;
    }
    std::istream::pos_type const here = mIn.tellg();
    if (here == std::istream::pos_type(-1)) {
        mIn.clear(mIn.rdstate() & ~std::ios::failbit);
        return kUnknownRemaining;
    }
    std::int64_t const h = static_cast<std::int64_t>(here);
    return h < mEnd ? static_cast<std::uint64_t>(mEnd - h) : 0;
}

unsigned RecordReader::Count(unsigned valuesPerRecord)
{
    unsigned const n = Unsigned();
    // Every value takes at least one character and one separator.
    std::uint64_t const room = (Remaining() + 1) / (2 * std::uint64_t(valuesPerRecord));
    if (n > room) {
        Damaged("a count exceeds what the rest of the record can hold");
    }
    return n;
}

bool RecordReader::AtEnd()
{
    if (!mIn.good()) {
        return true;
    }
    mIn >> std::ws;
    if (mIn.eof()) {
        mIn.clear(mIn.rdstate() & ~std::ios::failbit);
        return true;
    }
    return !mIn.good();
}

void WritePoint(std::ostream& out, Point<double> const& p)
{
    out << p.x << '\n' << p.y << '\n' << '\n';
}

} // namespace Tavolin
