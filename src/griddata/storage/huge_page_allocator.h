#pragma once
// An allocator for the few big arrays a large file fills (its bytes, the cell
// references, the row starts). Blocks of 4 MiB and more are aligned to 2 MiB
// and offered to the kernel as huge pages, so that memory touched for the first
// time costs one fault per 2 MiB instead of one per 4 KiB. Smaller blocks are
// ordinary allocations. Windows gives large pages only to a process holding
// a privilege users lack, so there the big blocks are only aligned.

#ifdef _WIN32
#include <malloc.h>
#else
#include <sys/mman.h>
#endif

#include <cstddef>
#include <cstdlib>
#include <new>
#include <utility>

namespace griddata {

template <class T>
struct HugePageAllocator {
  using value_type = T;
  static constexpr size_t kHugePage = size_t{2} << 20;
  static constexpr size_t kThreshold = size_t{4} << 20;

  HugePageAllocator() = default;
  template <class U>
  HugePageAllocator(const HugePageAllocator<U>&) {}

  T* allocate(size_t n) {
    const size_t bytes = n * sizeof(T);
    if (bytes < kThreshold) return static_cast<T*>(::operator new(bytes));
    const size_t rounded = (bytes + kHugePage - 1) / kHugePage * kHugePage;
#ifdef _WIN32
    void* p = ::_aligned_malloc(rounded, kHugePage);
    if (p == nullptr) throw std::bad_alloc();
#else
    void* p = std::aligned_alloc(kHugePage, rounded);
    if (p == nullptr) throw std::bad_alloc();
    ::madvise(p, rounded, MADV_HUGEPAGE);  // a hint; without it the pages are ordinary
#endif
    return static_cast<T*>(p);
  }
  void deallocate(T* p, size_t n) {
    if (n * sizeof(T) < kThreshold) ::operator delete(p);
#ifdef _WIN32
    else ::_aligned_free(p);
#else
    else std::free(p);
#endif
  }
  // Elements made without a value are left uninitialised, so that a big array
  // which is written in full anyway is not first cleared, page by page, on
  // one thread. Every resize in this code gives a value.
  template <class U>
  void construct(U* p) noexcept {
    ::new (static_cast<void*>(p)) U;
  }
  template <class U, class... Args>
  void construct(U* p, Args&&... args) {
    ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
  }
  template <class U>
  bool operator==(const HugePageAllocator<U>&) const {
    return true;
  }
};

}  // namespace griddata
