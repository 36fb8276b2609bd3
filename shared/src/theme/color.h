#pragma once

#include <cstdint>
#include <string>

namespace tessarel {

// An sRGB colour as 0xAARRGGBB. Every token of the theme is one of these, so the CSS writer and the
// Cairo painters read the very same values.
struct Color {
  std::uint32_t argb = 0;

  [[nodiscard]] constexpr int alpha() const { return static_cast<int>((argb >> 24) & 0xFF); }
  [[nodiscard]] constexpr int red() const { return static_cast<int>((argb >> 16) & 0xFF); }
  [[nodiscard]] constexpr int green() const { return static_cast<int>((argb >> 8) & 0xFF); }
  [[nodiscard]] constexpr int blue() const { return static_cast<int>(argb & 0xFF); }
  [[nodiscard]] constexpr double opacity() const { return alpha() / 255.0; }

  [[nodiscard]] static constexpr Color fromArgb(int a, int r, int g, int b) {
    return Color{(static_cast<std::uint32_t>(a & 0xFF) << 24) | (static_cast<std::uint32_t>(r & 0xFF) << 16) |
                 (static_cast<std::uint32_t>(g & 0xFF) << 8) | static_cast<std::uint32_t>(b & 0xFF)};
  }

  // "Outline at 0.18": the alpha is replaced by the fraction, never multiplied.
  [[nodiscard]] Color withOpacity(double fraction) const;

  // Each channel moves linearly from this colour to the other by t.
  [[nodiscard]] Color lerp(Color other, double t) const;

  // This colour composited over an opaque background with source-over blending.
  [[nodiscard]] Color over(Color background) const;

  // "#RRGGBB" for opaque colours, "rgba(r,g,b,a)" otherwise, as GTK CSS reads them.
  [[nodiscard]] std::string css() const;

  friend constexpr bool operator==(Color, Color) = default;
};

inline constexpr Color kTransparent{0x00000000};
inline constexpr Color kBlack{0xFF000000};
inline constexpr Color kWhite{0xFFFFFFFF};

// Hue in degrees [0, 360), saturation, lightness and alpha in [0, 1].
struct HslColor {
  double hue = 0;
  double saturation = 0;
  double lightness = 0;
  double alpha = 1;

  [[nodiscard]] static HslColor fromColor(Color color);
  // Channels are rounded to the nearest 8-bit value, a half rounding up.
  [[nodiscard]] Color toColor() const;
  [[nodiscard]] HslColor withLightness(double value) const;
};

}  // namespace tessarel
