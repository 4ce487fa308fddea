#pragma once
// Makes the next array allocation of the test program fail with std::bad_alloc,
// so that storage failures can be provoked where they matter.

namespace testing_support {

void FailNextArrayAllocation();

} // namespace testing_support
