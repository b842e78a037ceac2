#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>

namespace zarvo::solver {

struct FreeDeleter {
  void operator()(void* p) const { std::free(p); }
};

/// The shape slots of a transposition table: open addressing over a power-of-two array that
/// is kept at most half full, so probes stay short. A slot holds a shape while its
/// generation is the table's, so forgetting every shape is one increment. The slots come
/// zeroed from calloc: a page of memory is only taken when the table first writes to it.
template <class Shape>
struct ShapeSlots {
  std::unique_ptr<Shape[], FreeDeleter> shapes;
  std::size_t slotMask = 0;
  int slotShift = 0;  // 64 less the bits of a slot index
  uint16_t generation = 1;
  std::size_t shapeCapacity = 0;
  std::size_t shapeCount = 0;

  void InitSlots(std::size_t capacity) {
    std::size_t slots = 512;
    slotShift = 55;
    while (slots < 2 * capacity) {
      slots <<= 1;
      --slotShift;
    }
    shapes.reset(static_cast<Shape*>(std::calloc(slots, sizeof(Shape))));
    if (!shapes) throw std::bad_alloc();
    slotMask = slots - 1;
    shapeCapacity = capacity;
  }

  void ClearSlots() {
    if (shapeCount && ++generation == 0) {
      std::fill(shapes.get(), shapes.get() + slotMask + 1, Shape{});
      generation = 1;
    }
    shapeCount = 0;
  }

  /// The first slot to probe for a key hashed to `hash`; the top bits of a multiplicative
  /// hash depend on every bit of the key.
  std::size_t FirstSlot(uint64_t hash) const {
    return std::size_t((hash * 0xFF51AFD7ED558CCDull) >> slotShift);
  }
};

}  // namespace zarvo::solver
