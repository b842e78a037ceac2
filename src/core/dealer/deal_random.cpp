#include "dealer/deal_random.h"

#include <bit>

namespace zarvo::dealer {

DealRandom DealRandom::FromDevice() {
  std::random_device device;
  const std::uint64_t seed = (static_cast<std::uint64_t>(device()) << 32) ^ device();
  return DealRandom(seed);
}

std::uint64_t DealRandom::Below(std::uint64_t bound) {
  if (bound <= 1) return 0;
  // Masked draws below the next power of two; at most half are thrown away.
  const std::uint64_t mask = ~std::uint64_t{0} >> std::countl_zero(bound - 1);
  while (true) {
    const std::uint64_t value = Next() & mask;
    if (value < bound) return value;
  }
}

DealCount DealRandom::Below(DealCount bound) {
  if (bound <= 1) return 0;
  const auto high = static_cast<std::uint64_t>((bound - 1) >> 64);
  if (high == 0) return Below(static_cast<std::uint64_t>(bound));
  const std::uint64_t mask = ~std::uint64_t{0} >> std::countl_zero(high);
  while (true) {
    // Two statements: the order of the two draws must not be left to the compiler.
    const std::uint64_t top = Next() & mask;
    const DealCount value = (static_cast<DealCount>(top) << 64) | Next();
    if (value < bound) return value;
  }
}

}  // namespace zarvo::dealer
