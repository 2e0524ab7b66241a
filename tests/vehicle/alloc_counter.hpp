#pragma once
// Counts the allocations made through the global operator new (replaced in
// alloc_counter.cpp, in its own translation unit so that nothing inlines across it).
namespace tarmac::vehicle_test {

long allocationCount();

}  // namespace tarmac::vehicle_test
