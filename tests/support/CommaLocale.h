#pragma once
// Installs, as the global locale for the life of the object, one that uses a
// decimal comma and groups digits by three with dots, as many locales do; the
// previous global locale comes back at the end of the scope, also when a test
// stops early.
#include <locale>
#include <string>

namespace support {

class CommaLocale {
public:
    CommaLocale() : saved_(std::locale::global(std::locale(std::locale::classic(), new Comma))) {}
    ~CommaLocale() { std::locale::global(saved_); }
    CommaLocale(CommaLocale const&) = delete;
    CommaLocale& operator=(CommaLocale const&) = delete;

private:
    struct Comma : std::numpunct<char> {
        char do_decimal_point() const override { return ','; }
        char do_thousands_sep() const override { return '.'; }
        std::string do_grouping() const override { return "\3"; }
    };

    std::locale saved_;
};

} // namespace support
