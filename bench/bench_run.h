#pragma once
// What each timed child process shares: the application on Qt's offscreen
// platform, the window it drives, and what it measures, handed to the parent
// as "key value" lines: each figure as it is, each timing as the median of
// its samples.

#include <QApplication>

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "bench_window.h"

class BenchRun {
 public:
  BenchRun(int& argc, char** argv, int runs);
  BenchRun(const BenchRun&) = delete;
  BenchRun& operator=(const BenchRun&) = delete;

  // Times work once as one sample of key; returns its seconds.
  double Time(const std::string& key, const std::function<void()>& work);
  void Sample(const std::string& key, double seconds);
  void Figure(const std::string& key, long long value);
  // The figure raised to value, or set to it if it has none yet: a peak
  // over several commands.
  void FigureAtLeast(const std::string& key, long long value);
  // Runs the events the last command posted: its repaints, its timers.
  void Pump();
  // Ctrl+Z after a timed command: the next measurement is only sound on the
  // grid as it was, so an undo that left the bad cells otherwise is false
  // (and said on stderr).
  bool UndoTo(int64_t badBefore, const char* what);
  // Every figure, then every timing's median.
  void Print() const;

  int Runs() const { return runs_; }
  BenchWindow& Window() { return window_; }
  griddata::Tprx448Core& Core() { return window_.core(); }

 private:
  QApplication app_;
  BenchWindow window_;
  int runs_;
  std::map<std::string, std::vector<double>> samples_;
  std::map<std::string, long long> figures_;
};

// Says on stderr why a run is no result, with the program's name before it;
// always false, so that a check can return it.
[[gnu::format(printf, 1, 2)]] bool BenchFailed(const char* format, ...);
