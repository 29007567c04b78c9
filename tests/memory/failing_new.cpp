#include "memory/failing_new.h"

#include <atomic>
#include <cstdlib>
#include <new>
#ifdef _WIN32
#include <malloc.h>
#endif

namespace failing_new {

namespace {

std::atomic<bool> armed{false};
std::atomic<int64_t> counted{0};
std::atomic<int64_t> failAt{0};
std::atomic<bool> failed{false};

// Whether this allocation is the one to fail.
bool FailsNow() {
  if (!armed.load(std::memory_order_relaxed)) return false;
  const int64_t n = ++counted;
  if (n != failAt.load()) return false;
  failed = true;
  return true;
}

void* Allocate(std::size_t size) {
  if (FailsNow()) return nullptr;
  return std::malloc(size == 0 ? 1 : size);
}

void* AllocateAligned(std::size_t size, std::align_val_t align) {
  if (FailsNow()) return nullptr;
  const auto a = static_cast<std::size_t>(align);
#ifdef _WIN32
  return ::_aligned_malloc(size == 0 ? 1 : size, a);
#else
  return std::aligned_alloc(a, (size + a - 1) / a * a + (size == 0 ? a : 0));
#endif
}

}  // namespace

void Arm(int64_t n) {
  counted = 0;
  failed = false;
  failAt = n;
  armed = true;
}

int64_t Disarm() {
  armed = false;
  return counted.load();
}

bool Failed() { return failed.load(); }

}  // namespace failing_new

using failing_new::Allocate;
using failing_new::AllocateAligned;

namespace {

void FreeAligned(void* p) {
#ifdef _WIN32
  ::_aligned_free(p);
#else
  std::free(p);
#endif
}

}  // namespace

void* operator new(std::size_t size) {
  if (void* p = Allocate(size)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void* operator new(std::size_t size, std::align_val_t align) {
  if (void* p = AllocateAligned(size, align)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size, std::align_val_t align) { return operator new(size, align); }
void* operator new(std::size_t size, std::align_val_t align, const std::nothrow_t&) noexcept {
  return AllocateAligned(size, align);
}
void* operator new[](std::size_t size, std::align_val_t align, const std::nothrow_t&) noexcept {
  return AllocateAligned(size, align);
}

void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { FreeAligned(p); }
void operator delete[](void* p, std::align_val_t) noexcept { FreeAligned(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { FreeAligned(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { FreeAligned(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
