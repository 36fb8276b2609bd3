/*
 * Builds themes with their CSS and keeps recent ones in a short list ordered by last use, searched
 * by comparing inputs.
 */
#include "shared/src/theme/theme_sheet_cache.h"

#include <algorithm>

#include "shared/src/theme/app_theme.h"
#include "shared/src/theme/theme_css.h"

namespace tessarel {

ThemeSheet buildThemeSheet(const ThemeInputs& inputs) {
  ThemeSheet sheet{
      inputs,
      AppTheme::getTheme(inputs.accent, inputs.style, inputs.brightness == Brightness::dark, inputs.fontSizeFactor),
      {}};
  // Must precede the CSS generation below, which takes the theme as it then stands.
  if (inputs.compact) sheet.theme.cardTheme.margin = EdgeInsets::all(*inputs.compact ? 4 : 8);
  sheet.css = generateThemeCss(sheet.theme) + generateChromeCss(ColorScheme::tonalSpot(
                                                  inputs.chromeAccent.value_or(kDefaultSeedColor), Brightness::light));
  return sheet;
}

std::shared_ptr<const ThemeSheet> ThemeSheetCache::get(const ThemeInputs& inputs) {
  auto held = std::find_if(sheets_.begin(), sheets_.end(), [&inputs](const std::shared_ptr<const ThemeSheet>& sheet) {
    return sheet->inputs == inputs;
  });
  std::shared_ptr<const ThemeSheet> sheet;
  if (held != sheets_.end()) {
    sheet = *held;
    sheets_.erase(held);
  } else {
    // Built before the list is touched, so a build that throws leaves the cache unchanged.
    sheet = std::make_shared<const ThemeSheet>(buildThemeSheet(inputs));
    ++buildCount_;
    // Makes room before the insert; the sheet dropped lives on while a caller still shares it.
    if (sheets_.size() == kCapacity) sheets_.pop_back();
  }
  sheets_.insert(sheets_.begin(), sheet);
  return sheet;
}

}  // namespace tessarel
