#pragma once

#include <array>

namespace tessarel {

// A 4 × 4 transformation in column-major order: entry 4 × column + row.
using Matrix4 = std::array<double, 16>;

inline constexpr Matrix4 kIdentityMatrix4{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

}  // namespace tessarel
