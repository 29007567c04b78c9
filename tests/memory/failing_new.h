#pragma once
// For the tests of this program only: the global operator new counts the
// allocations made while armed and makes a chosen one of them fail with
// std::bad_alloc, as a system out of memory would at that point. Unarmed it
// only allocates.

#include <cstdint>

namespace failing_new {

// Counts from now on; the `failAt`-th allocation (1: the next) throws, or,
// with 0, none does.
void Arm(int64_t failAt);
// Stops counting and returns how many allocations were asked for since Arm.
int64_t Disarm();
// Whether the chosen allocation has been failed since Arm.
bool Failed();

}  // namespace failing_new
