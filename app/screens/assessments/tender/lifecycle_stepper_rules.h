#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "app/screens/assessments/tender/assessment_lifecycle_stage.h"

namespace tessarel {

inline constexpr int kLifecycleStepTileHeight = 46;
// Narrower than this the row keeps this width and scrolls sideways.
inline constexpr int kLifecycleStepperMinWidth = 560;

enum class LifecycleStepState : std::uint8_t { done, current, upcoming };

struct LifecycleStep {
  std::string_view label;
  int number = 0;  // from 1
  LifecycleStepState state = LifecycleStepState::upcoming;
  bool isLast = false;

  bool operator==(const LifecycleStep&) const = default;
};

// "Create", "Add inputs", "Index", "Assess", "Review", left to right; the stage's step is current (create 1 to
// ready 4; past the guided start, the last), those before it done.
[[nodiscard]] std::array<LifecycleStep, 5> lifecycleStepsFor(AssessmentLifecycleStage stage);

[[nodiscard]] inline bool lifecycleStepperScrolls(int width) { return width < kLifecycleStepperMinWidth; }

}  // namespace tessarel
