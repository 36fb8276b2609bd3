#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace tessarel {

// Keeps the "Margin" and "Markup" percentage fields of the add and edit dialogs in step: markup = margin ÷
// (1 − margin), margin = markup ÷ (1 + markup), each written with two decimals and no trailing zeros. The dialog
// calls marginChanged and markupChanged from its fields' change signals; the writers set the other field's text,
// whose own change signal then arrives while this object is writing and is ignored, so no edit echoes back.
class MarginMarkupSync {
 public:
  using WriteText = std::function<void(const std::string&)>;

  MarginMarkupSync(WriteText writeMargin, WriteText writeMarkup)
      : writeMargin_(std::move(writeMargin)), writeMarkup_(std::move(writeMarkup)) {}

  // Writes the markup for a margin below 100; text that is no number, or a margin of 100 or more, writes nothing.
  void marginChanged(std::string_view marginText);
  // Writes the margin for a markup of 0 or more; text that is no number, or a negative markup, writes nothing.
  void markupChanged(std::string_view markupText);

 private:
  WriteText writeMargin_;
  WriteText writeMarkup_;
  bool updatingMargin_ = false;
  bool updatingMarkup_ = false;
};

// The markup percentage text of a margin percentage text, none where the margin field leaves the markup alone.
[[nodiscard]] std::optional<std::string> markupTextForMarginText(std::string_view marginText);
// The margin percentage text of a markup percentage text, none where the markup field leaves the margin alone.
[[nodiscard]] std::optional<std::string> marginTextForMarkupText(std::string_view markupText);

// The markup the edit form opens with for a stored margin fraction (none counts as 0): "33.33" for 0.25, "0" for
// a margin of 1 or more.
[[nodiscard]] std::string markupTextForMargin(std::optional<double> margin);

// Two decimals, then a trailing run of zeros and the point before it removed: 25.00 gives "25", 42.50 "42.5".
[[nodiscard]] std::string percentFieldText(double value);

}  // namespace tessarel
