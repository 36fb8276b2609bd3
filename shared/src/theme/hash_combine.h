#pragma once

#include <cstddef>

namespace tessarel {

// Folds `value` into `seed`, for the value records that hash over all their fields.
inline void hashCombine(std::size_t& seed, std::size_t value) {
  seed ^= value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2);
}

}  // namespace tessarel
