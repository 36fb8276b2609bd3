/*
 * Turns plain text into Pango markup in three styles, and makes labels from such markup. Labels
 * take a function instead of a finished string, so the markup can be built again with new colours
 * and sizes when the theme changes. Sizes and letter spacing are given in pixels and converted to
 * points.
 */
#include "hub/features/project_hub/log/diary_markup.h"

#include <gtkmm/label.h>

#include <utility>

#include "shared/src/theme/app_theme.h"
#include "shared/src/theme/theme_data.h"
#include "shared/src/widgets/styled_markup.h"
#include "shared/src/widgets/theme_follower.h"

namespace cadix {
namespace {

// Pango points of a size given in logical pixels.
constexpr double kPointsPerPixel = 0.75;
// In points this comes to 10.5 * 0.75 = 7.875.
constexpr double kMonoPixels = 10.5;

}  // namespace

// Doesn't change the case; callers pass the text through diaryUpper() first if they want capitals.
std::string diaryEyebrowMarkup(const tessarel::ThemeData& theme, const std::string& text, tessarel::Color color) {
  return tessarel::textSpan(text, {.color = color,
                                   .points = theme.textTheme.labelSmall.fontSize * kPointsPerPixel,
                                   .weight = 600,
                                   .letterSpacingPoints = 1.4 * kPointsPerPixel});
}

// The outer span carries only the font family, with "monospace" when the style names none.
std::string diaryMonoMarkup(const std::string& text, tessarel::Color color) {
  const tessarel::TextStyle mono = tessarel::AppTheme::monoStyle(kMonoPixels);
  return "<span font_family=\"" + mono.fontFamily.value_or("monospace") + "\">" +
         tessarel::textSpan(
             text,
             {.color = color, .points = kMonoPixels * kPointsPerPixel, .letterSpacingPoints = 0.21 * kPointsPerPixel}) +
         "</span>";
}

std::string diaryBodyMarkup(const tessarel::ThemeData& theme, const std::string& text, tessarel::Color color,
                            int weight) {
  return tessarel::textSpan(
      text, {.color = color, .points = theme.textTheme.bodyMedium.fontSize * kPointsPerPixel, .weight = weight});
}

// Changes ASCII letters only. The bytes of other UTF-8 characters lie outside a to z and stay
// intact: "Café" becomes "CAFé".
std::string diaryUpper(std::string text) {
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return text;
}

// Wrapping is on by default; callers turn it off for short labels.
Gtk::Label* makeDiaryLabel(const std::string& name, std::function<std::string(const tessarel::ThemeData&)> markup) {
  Gtk::Label* label = tessarel::makeThemedMarkupLabel(name, std::move(markup));
  label->set_line_wrap(true);
  return label;
}

Gtk::Label* makeMutedDiaryText(const std::string& text, const std::string& name) {
  // Holds its own copy of the text, as the function outlives this call.
  return makeDiaryLabel(name, [text](const tessarel::ThemeData& theme) {
    return diaryBodyMarkup(theme, text, theme.colorScheme.onSurfaceVariant);
  });
}

}  // namespace cadix
