#pragma once

#include <cstdint>
#include <random>

namespace zarvo::dealer {

/// Counts of deals: up to 52! / (13!)^4 (about 5.4e28), beyond 64 bits.
using DealCount = unsigned __int128;

/// The dealer's random numbers: std::mt19937_64, whose output the C++ standard fixes, with
/// bounded draws of our own (the library's distributions differ between implementations), so
/// a seed gives the same deals with every compiler.
class DealRandom {
 public:
  explicit DealRandom(std::uint64_t seed) : m_engine(seed) {}
  /// Seeded from std::random_device (the window).
  static DealRandom FromDevice();

  std::uint64_t Next() { return m_engine(); }
  /// Uniform in 0 .. bound - 1 (bound > 0), by rejection: no value is favoured.
  std::uint64_t Below(std::uint64_t bound);
  /// The same for 128-bit bounds.
  DealCount Below(DealCount bound);
  /// Fisher-Yates shuffle of a range with Below.
  template <typename T>
  void Shuffle(T* first, int count) {
    for (int i = count - 1; i > 0; --i) {
      const int j = static_cast<int>(Below(static_cast<std::uint64_t>(i) + 1));
      std::swap(first[i], first[j]);
    }
  }

 private:
  std::mt19937_64 m_engine;
};

}  // namespace zarvo::dealer
