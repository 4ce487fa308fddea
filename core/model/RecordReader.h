#pragma once
// Checked formatted reads of the text records (saved planes, clip record): each
// read either yields a value or throws damaged_record, so the first value that
// cannot be read ends the whole read and nothing unread is ever used. Counts
// are checked against what the rest of the text can hold. Both record forms
// are read and written with classic formatting whatever the stream's locale.
#include "core/model/DocumentStream.h"
#include "core/model/Point.h"

#include <cstdint>
#include <ios>
#include <istream>
#include <locale>
#include <ostream>

namespace Tavolin {

// Puts a stream into the default formatting state (classic locale, decimal,
// whitespace skipping, 6 significant digits) for its lifetime.
class ClassicFormat {
public:
    explicit ClassicFormat(std::ios& stream);
    ~ClassicFormat();

    ClassicFormat(ClassicFormat const&) = delete;
    ClassicFormat& operator=(ClassicFormat const&) = delete;

private:
    std::ios& stream_;
    std::ios::fmtflags flags_;
    std::streamsize precision_;
    std::streamsize width_;
    char fill_;
    std::locale locale_;
};

class RecordReader {
public:
    explicit RecordReader(std::istream& in);

    std::istream& Stream() const { return in_; }

    unsigned Unsigned();
    std::uint64_t U64();
    int Int();
    bool Bool();
    // A finite double.
    double Finite();
    // A finite double above 0.
    double Tick();
    Point<double> FinitePoint();
    // A count of records of at least valuesPerRecord values each that the rest
    // of the text can hold.
    unsigned Count(unsigned valuesPerRecord);
    // Only whitespace is left.
    bool AtEnd();
    // Characters left to read; a large bound where the stream cannot tell.
    std::uint64_t Remaining();

    [[noreturn]] void Damaged(char const* what) const;

private:
    template <typename T>
    T Read(char const* what);

    std::istream& in_;
    std::int64_t end_ = -1;
};

// "x\ny\n\n": a Point standing by itself.
void WritePoint(std::ostream& out, Point<double> const& p);

} // namespace Tavolin
