/*
 * Holds the built-in gradients as function-local statics, each made on the first call of its
 * function and handed out by reference from then on. All go through one helper that leaves the
 * stops absent, so their colours are spread evenly when drawn. The full list is assembled from
 * these same functions, which makes its first use build whichever presets do not exist yet.
 */
#include "shared/src/theme/gradient_presets.h"

namespace tessarel {
namespace {

// The braces fill GradientConfig by position: colours, stops, direction, name. Reordering the
// struct's members means changing this line. The colours are taken by value and moved, so the list
// is not copied a second time. The name becomes presetName and is what toJson stores, so renaming
// a preset does not rename configs already saved.
GradientConfig preset(const char* name, std::vector<Color> colors, GradientDirection direction) {
  return GradientConfig{std::move(colors), std::nullopt, direction, std::string(name)};
}

}  // namespace

const GradientConfig& GradientPresets::vibrantMesh() {
  // Initialisation of a local static runs once even when several threads arrive together, and the
  // object lives until the program ends, so callers may keep the reference. Six colours are the
  // most that isValid accepts; effectiveStops puts them at 0, 0.2, 0.4, 0.6, 0.8 and 1.
  static const GradientConfig config = preset("Vibrant Mesh",
                                              {Color{0xFFB794F4}, Color{0xFFF687B3}, Color{0xFFFBB6CE},
                                               Color{0xFFFBD38D}, Color{0xFF68D391}, Color{0xFF4299E1}},
                                              GradientDirection::diagonalTLBR);
  return config;
}

const GradientConfig& GradientPresets::dreamyHorizon() {
  static const GradientConfig config = preset("Dreamy Horizon",
                                              {Color{0xFFFF1B6B}, Color{0xFFFF8A5B}, Color{0xFFFFC371},
                                               Color{0xFF5DFDCB}, Color{0xFF8E44AD}, Color{0xFF4A90E2}},
                                              GradientDirection::diagonalTLBR);
  return config;
}

const GradientConfig& GradientPresets::sunsetGlow() {
  // Four colours without stops land at 0, 1/3, 2/3 and 1, here from the top centre to the bottom
  // centre.
  static const GradientConfig config =
      preset("Sunset Glow", {Color{0xFFFF6B6B}, Color{0xFFFF8E53}, Color{0xFFFECA57}, Color{0xFFEE5A6F}},
             GradientDirection::vertical);
  return config;
}

const GradientConfig& GradientPresets::oceanBreeze() {
  static const GradientConfig config =
      preset("Ocean Breeze", {Color{0xFF667EEA}, Color{0xFF4299E1}, Color{0xFF0BC5EA}, Color{0xFF48BB78}},
             GradientDirection::diagonalTLBR);
  return config;
}

const GradientConfig& GradientPresets::forestDawn() {
  static const GradientConfig config =
      preset("Forest Dawn", {Color{0xFF38B2AC}, Color{0xFF48BB78}, Color{0xFF9AE6B4}, Color{0xFFF6E05E}},
             GradientDirection::vertical);
  return config;
}

const GradientConfig& GradientPresets::cottonCandy() {
  static const GradientConfig config =
      preset("Cotton Candy", {Color{0xFFFFB6D9}, Color{0xFFFFE5B4}, Color{0xFFB5F5EC}, Color{0xFFB5C6FF}},
             GradientDirection::diagonalTLBR);
  return config;
}

const GradientConfig& GradientPresets::fireAndIce() {
  // Horizontal runs from the centre of the left edge to the centre of the right one. The ampersand
  // is a plain part of the name.
  static const GradientConfig config =
      preset("Fire & Ice", {Color{0xFFFF4E50}, Color{0xFFF9D423}, Color{0xFF56CCF2}, Color{0xFF2F80ED}},
             GradientDirection::horizontal);
  return config;
}

const GradientConfig& GradientPresets::auroraBorealis() {
  // Three colours sit at 0, 0.5 and 1. This diagonal starts at the top right corner, so the green
  // is there and the violet at the bottom left.
  static const GradientConfig config = preset(
      "Aurora Borealis", {Color{0xFF00F260}, Color{0xFF0575E6}, Color{0xFF8E2DE2}}, GradientDirection::diagonalTRBL);
  return config;
}

const GradientConfig& GradientPresets::royalPurple() {
  static const GradientConfig config =
      preset("Royal Purple", {Color{0xFF5B21B6}, Color{0xFF7C3AED}, Color{0xFFA78BFA}}, GradientDirection::vertical);
  return config;
}

const GradientConfig& GradientPresets::cherryBlossom() {
  static const GradientConfig config = preset(
      "Cherry Blossom", {Color{0xFFEC4899}, Color{0xFFF472B6}, Color{0xFFFBCFE8}}, GradientDirection::diagonalTRBL);
  return config;
}

const GradientConfig& GradientPresets::peachy() {
  // Two colours are the fewest that isValid accepts; they sit at the two end points and everything
  // between is a blend.
  static const GradientConfig config =
      preset("Peachy", {Color{0xFFED4264}, Color{0xFFFFEDBC}}, GradientDirection::vertical);
  return config;
}

const GradientConfig& GradientPresets::coolSky() {
  static const GradientConfig config =
      preset("Cool Sky", {Color{0xFF2E3192}, Color{0xFF1BFFFF}}, GradientDirection::vertical);
  return config;
}

const GradientConfig& GradientPresets::emeraldWater() {
  static const GradientConfig config =
      preset("Emerald Water", {Color{0xFF348F50}, Color{0xFF56B4D3}}, GradientDirection::diagonalTLBR);
  return config;
}

const GradientConfig& GradientPresets::amethyst() {
  static const GradientConfig config =
      preset("Amethyst", {Color{0xFF9D50BB}, Color{0xFF6E48AA}}, GradientDirection::vertical);
  return config;
}

const GradientConfig& GradientPresets::sunnyDays() {
  static const GradientConfig config =
      preset("Sunny Days", {Color{0xFFEDE574}, Color{0xFFE1F5C4}}, GradientDirection::diagonalTRBL);
  return config;
}

const GradientConfig& GradientPresets::raspberry() {
  static const GradientConfig config =
      preset("Raspberry", {Color{0xFFD31027}, Color{0xFFEA384D}}, GradientDirection::vertical);
  return config;
}

const GradientConfig& GradientPresets::mintChocolate() {
  // The black needs its leading FF: the top byte is alpha, and a plain 0x000000 would be fully
  // transparent.
  static const GradientConfig config =
      preset("Mint Chocolate", {Color{0xFF000000}, Color{0xFF0F9B0F}}, GradientDirection::diagonalTLBR);
  return config;
}

const GradientConfig& GradientPresets::cosmicFusion() {
  static const GradientConfig config =
      preset("Cosmic Fusion", {Color{0xFFFF00CC}, Color{0xFF333399}}, GradientDirection::horizontal);
  return config;
}

const GradientConfig& GradientPresets::lemonLime() {
  static const GradientConfig config =
      preset("Lemon Lime", {Color{0xFFBDC581}, Color{0xFF92FFC0}}, GradientDirection::vertical);
  return config;
}

const std::vector<GradientConfig>& GradientPresets::allPresets() {
  // The vector holds copies, so an entry equals the preset of its own function but has another
  // address; compare by value, not by pointer. The order written here is the order callers see,
  // running from six colours down to two. A new preset has to be added here as well as given a
  // function.
  static const std::vector<GradientConfig> all = {
      vibrantMesh(),    dreamyHorizon(), sunsetGlow(),    oceanBreeze(),  forestDawn(), cottonCandy(),  fireAndIce(),
      auroraBorealis(), royalPurple(),   cherryBlossom(), peachy(),       coolSky(),    emeraldWater(), amethyst(),
      sunnyDays(),      raspberry(),     mintChocolate(), cosmicFusion(), lemonLime()};
  return all;
}

}  // namespace tessarel
