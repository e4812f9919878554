#pragma once
// The test program's allocation functions count while asked to: the largest single request and
// the sum of all requests.
#include <cstddef>

namespace rg::test {

struct AllocationCount {
    size_t largest = 0;
    size_t total = 0;
};

void StartCountingAllocations();
AllocationCount StopCountingAllocations();

} // namespace rg::test
