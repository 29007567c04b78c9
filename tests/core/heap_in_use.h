#pragma once
// For tests that bound the memory a change holds: the bytes the program
// holds on the heap right now, as glibc counts them (0 elsewhere, where
// such a test is skipped, as it is under a sanitizer's allocator).

#include <cstddef>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace testing_fakes {

inline size_t HeapInUse() {
#ifdef __GLIBC__
  const struct mallinfo2 info = ::mallinfo2();
  return info.uordblks + info.hblkhd;
#else
  return 0;
#endif
}

}  // namespace testing_fakes
