#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "shared/src/theme/app_style.h"
#include "shared/src/theme/color.h"
#include "shared/src/theme/color_scheme.h"
#include "shared/src/theme/theme_data.h"

namespace tessarel {

// What a theme is built from. Absent accent, style or compactness are the values used while the
// appearance preferences are still loading.
struct ThemeInputs {
  std::optional<Color> accent;
  std::optional<AppStyle> style;
  double fontSizeFactor = 1.0;
  // Compact cards have a margin of 4 on every side, others 8; none keeps the builder's 4.
  std::optional<bool> compact;
  Brightness brightness = Brightness::light;
  // The seed of the chrome on the gradient, whose light scheme it is drawn in at either brightness; none: the
  // default seed.
  std::optional<Color> chromeAccent;

  friend bool operator==(const ThemeInputs&, const ThemeInputs&) = default;
};

// A built theme and its generated CSS, the chrome's rules included.
struct ThemeSheet {
  ThemeInputs inputs;
  ThemeData theme;
  std::string css;
};

[[nodiscard]] ThemeSheet buildThemeSheet(const ThemeInputs& inputs);

// Keeps the sheets of the last kCapacity inputs asked for and builds one only for inputs it does not hold, so the
// root view may ask on every rebuild, and going back to a theme (the other brightness, the accent before) costs
// nothing. Main loop only.
class ThemeSheetCache {
 public:
  static constexpr std::size_t kCapacity = 8;

  [[nodiscard]] std::shared_ptr<const ThemeSheet> get(const ThemeInputs& inputs);
  // How many sheets were built, for tests and benchmarks to see cache hits.
  [[nodiscard]] int buildCount() const { return buildCount_; }

 private:
  // The most recently asked for first.
  std::vector<std::shared_ptr<const ThemeSheet>> sheets_;
  int buildCount_ = 0;
};

}  // namespace tessarel
