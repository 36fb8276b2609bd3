#pragma once

#include <vector>

#include "shared/src/theme/gradient_config.h"

namespace tessarel {

// The named gradients of the preset grid, each built once at its first use and shared. None has stops.
struct GradientPresets {
  [[nodiscard]] static const GradientConfig& vibrantMesh();
  [[nodiscard]] static const GradientConfig& dreamyHorizon();
  [[nodiscard]] static const GradientConfig& sunsetGlow();
  [[nodiscard]] static const GradientConfig& oceanBreeze();
  [[nodiscard]] static const GradientConfig& forestDawn();
  [[nodiscard]] static const GradientConfig& cottonCandy();
  [[nodiscard]] static const GradientConfig& fireAndIce();
  [[nodiscard]] static const GradientConfig& auroraBorealis();
  [[nodiscard]] static const GradientConfig& royalPurple();
  [[nodiscard]] static const GradientConfig& cherryBlossom();
  [[nodiscard]] static const GradientConfig& peachy();
  [[nodiscard]] static const GradientConfig& coolSky();
  [[nodiscard]] static const GradientConfig& emeraldWater();
  [[nodiscard]] static const GradientConfig& amethyst();
  [[nodiscard]] static const GradientConfig& sunnyDays();
  [[nodiscard]] static const GradientConfig& raspberry();
  [[nodiscard]] static const GradientConfig& mintChocolate();
  [[nodiscard]] static const GradientConfig& cosmicFusion();
  [[nodiscard]] static const GradientConfig& lemonLime();

  // The 19 in the grid's order, from "Vibrant Mesh" to "Lemon Lime".
  [[nodiscard]] static const std::vector<GradientConfig>& allPresets();
};

}  // namespace tessarel
