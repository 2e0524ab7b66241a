#pragma once
// Counts the allocations made through the global operator new. An executable that links
// alloc_counter.cpp replaces the allocator, so keep such tests in executables of their own.
namespace tarmac::test {
long allocationCount();
}  // namespace tarmac::test
