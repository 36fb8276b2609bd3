#include "shared/src/theme/theme_sheet_cache.h"

#include "shared/src/theme/app_theme.h"
#include "shared/src/theme/theme_css.h"

namespace tessarel {

ThemeSheet buildThemeSheet(const ThemeInputs& inputs) {
  ThemeSheet sheet{
      inputs,
      AppTheme::getTheme(inputs.accent, inputs.style, inputs.brightness == Brightness::dark, inputs.fontSizeFactor),
      {}};
  if (inputs.compact) sheet.theme.cardTheme.margin = EdgeInsets::all(*inputs.compact ? 4 : 8);
  sheet.css = generateThemeCss(sheet.theme);
  return sheet;
}

std::shared_ptr<const ThemeSheet> ThemeSheetCache::get(const ThemeInputs& inputs) {
  auto& slot = sheets_[inputs.brightness == Brightness::dark ? 1 : 0];
  if (!slot || !(slot->inputs == inputs)) {
    slot = std::make_shared<const ThemeSheet>(buildThemeSheet(inputs));
    ++buildCount_;
  }
  return slot;
}

}  // namespace tessarel
