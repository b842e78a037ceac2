#pragma once

#include <chrono>
#include <ctime>

namespace zarvo::bench {

/// Wall-clock seconds since `since`.
inline double Seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

/// Wall-clock and processor time of a stretch of work: on a shared machine the processor time
/// says what the code costs, the wall clock what the user waits.
struct Timer {
  std::chrono::steady_clock::time_point wall = std::chrono::steady_clock::now();
  std::clock_t cpu = std::clock();
  double Wall() const { return Seconds(wall); }
  double Cpu() const { return double(std::clock() - cpu) / CLOCKS_PER_SEC; }
};

}  // namespace zarvo::bench
