#pragma once
// Makes the next array allocation of the test program fail with std::bad_alloc,
// so that storage failures can be provoked where they matter.

namespace testing_support {

void FailNextArrayAllocation();
// Lets count array allocations succeed, then fails the one after them.
void FailArrayAllocationAfter(int count);

} // namespace testing_support
