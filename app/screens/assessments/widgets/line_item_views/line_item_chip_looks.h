#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/screens/assessments/widgets/line_item_views/line_item_chip.h"
#include "app/services/line_items/line_item_grounding.h"
#include "app/services/line_items/line_item_tag.h"
#include "shared/src/models/line_item_citation.h"
#include "shared/src/theme/theme_data.h"

// The looks of the line-item chips and badges, from typed theme tokens. Pure: tables check text, colours and
// tooltips without a window; LineItemChip draws them.
namespace tessarel::LineItemsComponents {

// A chip of `color`: the colour at `fillAlpha`, a `borderWidth` border at `borderAlpha` (none at 0).
[[nodiscard]] BoxDecoration tintedChip(Color color, double fillAlpha, double borderAlpha, double borderWidth = 1,
                                       double radius = 6);

// "Margin 20.0%" or the markup form, 11 px semibold secondary on the secondary container (30 % fill, 40 % border).
[[nodiscard]] LineItemChipLook marginChipLook(const ThemeData& theme, bool showMarkup, double margin);
// The error-coloured tag: icon, and unless compact the title ("Warning", "Warnings 3"); the tooltip is the message,
// the accessible name title + ": " + message.
[[nodiscard]] LineItemChipLook warningTagLook(const ThemeData& theme, const std::string& message, bool compact = false,
                                              int warningCount = 1);
// The type's icon and label in the type colour on 12 % of it.
[[nodiscard]] LineItemChipLook typeBadgeLook(const ThemeData& theme, const std::optional<std::string>& wireValue);
// The cost text in 12 px semibold primary on a 10 % primary tint.
[[nodiscard]] LineItemChipLook costBadgeLook(const ThemeData& theme, std::string_view currencySymbol, double amount);
// The location in 10 px semibold in the accent (the primary colour when none) on 15 % of it.
[[nodiscard]] LineItemChipLook locationBadgeLook(const ThemeData& theme, const std::string& location,
                                                 std::optional<Color> accentColor = std::nullopt);
// An icon and the count in the secondary container colours; tooltip "<count> dependencies".
[[nodiscard]] LineItemChipLook dependencyBadgeLook(const ThemeData& theme, int dependencyCount);
// A detail chip: icon, "<label>: " at 60 % and the value in medium weight, 11 px.
[[nodiscard]] LineItemChipLook infoChipLook(const ThemeData& theme, const std::string& icon, const std::string& label,
                                            const std::string& value);
// The card's quantity chip (tertiary) and rate chip (primary), each on its tinted container.
[[nodiscard]] LineItemChipLook quantityChipLook(const ThemeData& theme, const std::string& text);
[[nodiscard]] LineItemChipLook rateChipLook(const ThemeData& theme, const std::string& text);
// The evidence badge: the band colour at 12 % with a 55 % border, its icon and label; at most 96 px wide (76 when
// compact); tooltip and accessible name lineItemGroundingTooltip.
[[nodiscard]] LineItemChipLook groundingBadgeLook(const ThemeData& theme, const LineItemGroundingSummary& summary,
                                                  bool compact = false);
[[nodiscard]] std::string_view groundingBandIcon(LineItemGroundingBand band);
// The tag summary: a tag icon and the count; tooltip one label per line.
[[nodiscard]] LineItemChipLook tagSummaryLook(const ThemeData& theme, const std::vector<LineItemTag>& tags);
// One source chip: the type's icon and the label, underlined in the primary colour when it can be tapped, else in
// the secondary text colour at 85 %; at most 220 px wide.
[[nodiscard]] LineItemChipLook sourceChipLook(const ThemeData& theme, const LineItemCitation& citation, bool tappable);
[[nodiscard]] std::string_view citationTypeIcon(const std::optional<std::string>& type);
// "⚠ <count>" in 10 px semibold on the error container.
[[nodiscard]] LineItemChipLook outlineWarningBadgeLook(const ThemeData& theme, int warningCount);

}  // namespace tessarel::LineItemsComponents
