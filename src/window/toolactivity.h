#pragma once
// What a tool dialog's owner is doing, as one state in place of a flag for
// each pass. The busy indicator lets posted events in while a pass runs
// (busyindicator.cpp), so what they ask for reads the state and waits for
// the pass's end rather than run inside it.

enum class ToolActivity { Idle, Counting, Changing };

// Holds `activity` at `now` for the guard's life, and puts back what it was
// on the way out, thrown out or not.
class ToolActivityGuard {
 public:
  ToolActivityGuard(ToolActivity& activity, ToolActivity now) : activity_(activity), before_(activity) {
    activity_ = now;
  }
  ~ToolActivityGuard() { activity_ = before_; }
  ToolActivityGuard(const ToolActivityGuard&) = delete;
  ToolActivityGuard& operator=(const ToolActivityGuard&) = delete;

 private:
  ToolActivity& activity_;
  ToolActivity before_;
};
