#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "platform/async/future.h"

namespace Gtk {
class Widget;
}

namespace tessarel {

// A drawing scale the user set: 1:`denominator` (above 0) on `format` ("A0" to "A4").
struct ScaleEditResult {
  double denominator = 0;
  std::string format;
  bool operator==(const ScaleEditResult&) const = default;
};

// The denominators the dialog offers as chips.
inline constexpr std::array<int, 5> kScaleChoices{20, 50, 100, 200, 500};

// The field's first text: the denominator with no decimals (50.4 gives "50", 50.5 "51"), "" for none.
[[nodiscard]] std::string scaleDenominatorText(std::optional<double> denominator);
// A chip shows as chosen only for exactly its number's text: "100" chooses 100, "100.0" nothing.
[[nodiscard]] bool isScaleChoiceSelected(std::string_view fieldText, int choice);
// The paper format's item: "A1  (841 x 594 mm)".
[[nodiscard]] std::string paperFormatItemLabel(std::string_view format);
// The largest denominator Apply takes: far past any drawing's scale, and a bound to what a typed run of digits gives.
inline constexpr double kLargestScaleDenominator = 1'000'000;

// Why Apply refuses, in the words shown under each control; none where it reads.
struct ScaleEditProblems {
  std::optional<std::string> denominator;
  std::optional<std::string> format;
  [[nodiscard]] bool any() const { return denominator || format; }
};

// The field must read, without the locale, as a decimal number above 0 and at most kLargestScaleDenominator ("Enter
// a number above 0", "Enter a number up to 1,000,000"); a format must be chosen ("Choose a paper format").
[[nodiscard]] ScaleEditProblems scaleEditProblems(std::string_view fieldText, const std::optional<std::string>& format);
// What Apply takes: the pair when scaleEditProblems finds none; none otherwise.
[[nodiscard]] std::optional<ScaleEditResult> readScaleEdit(std::string_view fieldText,
                                                           std::optional<std::string> format);

// "Set Drawing Scale" over the nearest overlay of `context`: the denominator typed or picked from the chips, and
// the paper format. Starts from `currentDenominator` and the A format `currentPaperFormat` names (paperFormatKey).
// Completes with the pair on Apply (only while the field reads and a format is chosen: otherwise Apply keeps it open
// and says why under the control), with none on "Cancel", a tap outside or when the window goes. Follows the screen's
// theme while shown. Not `cancellable`, it has no "Cancel" and a tap outside leaves it open: only Apply (or the window
// going) closes it. Fails as showOverlayDialog without an overlay. Main loop only.
//
// Widget names: the card "scale_edit_dialog"; "scale_edit_dialog_title", "scale_edit_dialog_help",
// "scale_edit_dialog_denominator" (the entry), "scale_edit_dialog_denominator_error", "scale_edit_dialog_chip_<n>",
// "scale_edit_dialog_paper_format", "scale_edit_dialog_paper_format_error",
// "scale_edit_dialog_cancel", "scale_edit_dialog_apply".
[[nodiscard]] platform::Future<std::optional<ScaleEditResult>> showScaleEditDialog(
    Gtk::Widget& context, std::optional<double> currentDenominator, std::optional<std::string> currentPaperFormat,
    bool cancellable = true);

}  // namespace tessarel
