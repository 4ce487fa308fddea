#pragma once
// A decimal character source that answers what a test sets; installed for its
// lifetime.
#include "core/tools/FloatToLocalizedString.h"

namespace Tavolin::test {

class SettableDecimalCharacter : public DecimalCharacterSource {
public:
    explicit SettableDecimalCharacter(unsigned int decimal) : decimal_(decimal), previous_(Install(this)) {}
    ~SettableDecimalCharacter() override { Install(previous_); }

    void Set(unsigned int decimal) { decimal_ = decimal; }

protected:
    unsigned int DoGetDecimalChar() const override { return decimal_; }

private:
    unsigned int decimal_;
    DecimalCharacterSource* previous_;
};

} // namespace Tavolin::test
