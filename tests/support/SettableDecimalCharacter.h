#pragma once
// A decimal character source that answers what a test sets; installed for its
// lifetime.
#include "core/tools/FloatToLocalizedString.h"

namespace Tavolin::test {

class SettableDecimalCharacter : public DecimalCharacterSource {
public:
    explicit SettableDecimalCharacter(unsigned int decimal) : mDecimal(decimal), mPrevious(Install(this)) {}
    ~SettableDecimalCharacter() override { Install(mPrevious); }

    void Set(unsigned int decimal) { mDecimal = decimal; }

protected:
    unsigned int DoGetDecimalChar() const override { return mDecimal; }

private:
    unsigned int mDecimal;
    DecimalCharacterSource* mPrevious;
};

} // namespace Tavolin::test
