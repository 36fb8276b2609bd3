#pragma once

#include <functional>
#include <string>

#include "shared/src/theme/color.h"

namespace Gtk {
class Label;
}

namespace tessarel {
struct ThemeData;
}

// The Pango markup of the daily log's small texts, sized in logical pixels.
namespace cadix {

// `text` in small letters with letter spacing 1.4: the day of an entry and the headings.
[[nodiscard]] std::string diaryEyebrowMarkup(const tessarel::ThemeData& theme, const std::string& text,
                                             tessarel::Color color);
// `text` monospaced at 10.5 with letter spacing 0.21: counts, percentages, times and weather values.
[[nodiscard]] std::string diaryMonoMarkup(const std::string& text, tessarel::Color color);
// `text` in the body style, at `weight`.
[[nodiscard]] std::string diaryBodyMarkup(const tessarel::ThemeData& theme, const std::string& text,
                                          tessarel::Color color, int weight = 400);

// "THU 5 MAR 2026": ASCII letters in upper case.
[[nodiscard]] std::string diaryUpper(std::string text);
// A managed, wrapping, start-aligned label named `name` whose markup follows the screen's theme.
[[nodiscard]] Gtk::Label* makeDiaryLabel(const std::string& name,
                                         std::function<std::string(const tessarel::ThemeData&)> markup);
// `text` in the muted body style.
[[nodiscard]] Gtk::Label* makeMutedDiaryText(const std::string& text, const std::string& name);

}  // namespace cadix
