#include "bench_run.h"

#include <algorithm>
#include <chrono>
#include <cstdarg>
#include <cstdio>

namespace {

using Clock = std::chrono::steady_clock;

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const size_t n = v.size();
  return n == 0 ? 0.0 : n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// The benchmark runs on the offscreen platform unless told otherwise; set
// before the application reads it.
int& OffscreenUnlessSet(int& argc) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  return argc;
}

}  // namespace

BenchRun::BenchRun(int& argc, char** argv, int runs) : app_(OffscreenUnlessSet(argc), argv), runs_(runs) {
  window_.Show();
  Pump();
}

double BenchRun::Time(const std::string& key, const std::function<void()>& work) {
  const auto start = Clock::now();
  work();
  const double s = std::chrono::duration<double>(Clock::now() - start).count();
  Sample(key, s);
  return s;
}

void BenchRun::Sample(const std::string& key, double seconds) { samples_[key].push_back(seconds); }

void BenchRun::Figure(const std::string& key, long long value) { figures_[key] = value; }

void BenchRun::FigureAtLeast(const std::string& key, long long value) {
  const auto [at, added] = figures_.try_emplace(key, value);
  if (!added) at->second = std::max(at->second, value);
}

void BenchRun::Pump() { QCoreApplication::processEvents(); }

bool BenchRun::UndoTo(int64_t badBefore, const char* what) {
  window_.Undo();
  Pump();
  const int64_t bad = Core().Verdicts().BadCount();
  if (bad == badBefore) return true;
  return BenchFailed("Ctrl+Z after %s left %lld bad cells, not %lld", what, static_cast<long long>(bad),
                     static_cast<long long>(badBefore));
}

void BenchRun::Print() const {
  for (const auto& [key, value] : figures_) std::printf("%s %lld\n", key.c_str(), value);
  for (const auto& [key, samples] : samples_) std::printf("%s %.9f\n", key.c_str(), Median(samples));
}

bool BenchFailed(const char* format, ...) {
  std::fputs("prx448_bench: ", stderr);
  va_list args;
  va_start(args, format);
  std::vfprintf(stderr, format, args);
  va_end(args);
  std::fputc('\n', stderr);
  return false;
}
