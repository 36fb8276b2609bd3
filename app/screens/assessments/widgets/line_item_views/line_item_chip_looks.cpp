/*
 * Builds the complete look of each kind of chip from theme colours and line-item values. The
 * functions keep no state and touch no widget, so a look can be handed to `LineItemChip::bind`,
 * which compares it with the previous one and updates only what differs. Text becomes Pango markup
 * with its size, weight and colour already in it, while fills and borders come mostly from one
 * tinting helper. Fields left out of a look keep the defaults of `LineItemChipLook`.
 */
#include "app/screens/assessments/widgets/line_item_views/line_item_chip_looks.h"

#include <glibmm/markup.h>

#include "app/screens/assessments/widgets/line_item_views/line_item_citation_keys.h"
#include "app/screens/assessments/widgets/line_item_views/line_item_cost_text.h"
#include "app/screens/assessments/widgets/line_item_views/line_item_display_texts.h"
#include "app/screens/assessments/widgets/line_item_views/line_item_type_style.h"
#include "app/services/line_items/line_item_citations.h"
#include "shared/src/widgets/styled_markup.h"

namespace tessarel::LineItemsComponents {

namespace {

// Carries size and weight only; the colour is passed separately to the markup helpers.
TextStyle sized(double fontSize, int fontWeight) { return TextStyle{.fontSize = fontSize, .fontWeight = fontWeight}; }

// Pango takes a colour's opacity apart from the colour.
std::string withAlpha(const std::string& markup, double opacity) {
  if (opacity >= 1) return markup;
  // The added 0.5 rounds to the nearest percent: 0.29 * 100 is slightly below 29 in floating point
  // and would otherwise be cut to 28.
  return "<span fgalpha=\"" + std::to_string(static_cast<int>(opacity * 100 + 0.5)) + "%\">" + markup + "</span>";
}

}  // namespace

// One colour gives both fill and border, at separate opacities. A `borderAlpha` of 0 leaves the
// border unset instead of adding a transparent one, as the cost and location badges do.
BoxDecoration tintedChip(Color color, double fillAlpha, double borderAlpha, double borderWidth, double radius) {
  BoxDecoration decoration{.color = color.withOpacity(fillAlpha), .radius = BorderRadius::circular(radius)};
  if (borderAlpha > 0) decoration.border = BoxBorder{color.withOpacity(borderAlpha), borderWidth};
  return decoration;
}

// Fill and border use the container colour at low opacity, while the text takes the stronger
// `secondary`. `showMarkup` only affects the wording, through `marginChipText`.
LineItemChipLook marginChipLook(const ThemeData& theme, bool showMarkup, double margin) {
  const ColorScheme& scheme = theme.colorScheme;
  BoxDecoration decoration = tintedChip(scheme.secondaryContainer, 0.3, 0.4);
  return {.markup = styledText(marginChipText(showMarkup, margin), sized(11, 600), scheme.secondary),
          .decoration = decoration,
          .paddingX = 8};
}

// The compact form has empty markup, so the chip shows just the icon with tighter padding. The
// title then survives only in the accessible name, which joins it to the message in both forms;
// the tooltip holds the message alone.
LineItemChipLook warningTagLook(const ThemeData& theme, const std::string& message, bool compact, int warningCount) {
  const Color error = theme.colorScheme.error;
  const std::string title = warningTagTitle(warningCount);
  return {.markup = compact ? std::string() : styledText(title, sized(10, 600), error),
          .icon = "warning_amber",
          .iconSize = 11,
          .iconColor = error,
          .decoration = tintedChip(error, 0.12, 0.3, 0.5),
          .paddingX = compact ? 4 : 6,
          .paddingY = compact ? 1 : 2,
          .tooltip = message,
          .accessibleName = title + ": " + message};
}

// Label, icon and colour are all derived from the same parsed type, so they cannot disagree. A
// missing value is passed on as `nullopt`, leaving the choice of type to `fromString`.
LineItemChipLook typeBadgeLook(const ThemeData& theme, const std::optional<std::string>& wireValue) {
  const LineItemType type =
      LineItemType::fromString(wireValue ? std::optional<std::string_view>(*wireValue) : std::nullopt);
  const Color color = typeColor(theme, type);
  return {.markup = styledText(std::string(typeLabel(type)), sized(10, 600), color),
          .icon = std::string(typeIconName(type)),
          .iconSize = 11,
          .iconColor = color,
          .decoration = tintedChip(color, 0.12, 0.3, 0.5)};
}

// Amount and currency symbol are formatted together by `costTextMarkup`, so this look sets only
// the style: a light fill of the text's own colour, without border or icon.
LineItemChipLook costBadgeLook(const ThemeData& theme, std::string_view currencySymbol, double amount) {
  const Color primary = theme.colorScheme.primary;
  return {.markup = costTextMarkup(currencySymbol, amount, sized(12, 600), primary),
          .decoration = tintedChip(primary, 0.1, 0),
          .paddingX = 8};
}

// Without an accent the theme's primary colour is used; text and fill both follow whichever is
// chosen.
LineItemChipLook locationBadgeLook(const ThemeData& theme, const std::string& location,
                                   std::optional<Color> accentColor) {
  const Color accent = accentColor.value_or(theme.colorScheme.primary);
  return {.markup = styledText(location, sized(10, 600), accent), .decoration = tintedChip(accent, 0.15, 0)};
}

// The chip shows a bare number beside the icon, so the tooltip says what is counted. The fill is
// fully opaque here, which suits the `onSecondaryContainer` text drawn on it.
LineItemChipLook dependencyBadgeLook(const ThemeData& theme, int dependencyCount) {
  const ColorScheme& scheme = theme.colorScheme;
  return {.markup = styledText(std::to_string(dependencyCount), sized(11, 600), scheme.onSecondaryContainer),
          .icon = "account_tree",
          .iconSize = 14,
          .iconColor = scheme.onSecondaryContainer,
          .decoration = tintedChip(scheme.secondaryContainer, 1, 0),
          .tooltip = std::to_string(dependencyCount) + " dependencies"};
}

// Label and value are separate runs of one line, so the label can be lighter and at 60% opacity
// while the value stays at full strength. With no decoration and zero padding the chip is exactly
// as wide as its icon, the gap and the text, and lines up with plain text around it.
LineItemChipLook infoChipLook(const ThemeData& theme, const std::string& icon, const std::string& label,
                              const std::string& value) {
  const Color text = theme.colorScheme.onSurface;
  return {.markup =
              withAlpha(styledText(label + ": ", sized(11, 400), text), 0.6) + styledText(value, sized(11, 500), text),
          .icon = icon,
          .iconSize = 12,
          .iconColor = theme.colorScheme.onSurfaceVariant,
          .decoration = {},
          .paddingX = 0,
          .paddingY = 0};
}

// The surface comes from the theme's own decoration helper instead of `tintedChip`. `rateChipLook`
// uses the same options with the primary colours, so a change to the shape or opacity here needs
// the same change there to keep the two alike.
LineItemChipLook quantityChipLook(const ThemeData& theme, const std::string& text) {
  const ColorScheme& scheme = theme.colorScheme;
  return {.markup = styledText(text, sized(11, 600), scheme.tertiary),
          .decoration = dec(theme).tintedSurface(
              scheme.tertiaryContainer,
              TintedSurfaceOptions{.borderAlpha = 0.5, .fillAlpha = 0.35, .radius = BorderRadius::circular(6)}),
          .paddingX = 8};
}

LineItemChipLook rateChipLook(const ThemeData& theme, const std::string& text) {
  const ColorScheme& scheme = theme.colorScheme;
  return {.markup = styledText(text, sized(11, 600), scheme.primary),
          .decoration = dec(theme).tintedSurface(
              scheme.primaryContainer,
              TintedSurfaceOptions{.borderAlpha = 0.5, .fillAlpha = 0.35, .radius = BorderRadius::circular(6)}),
          .paddingX = 8};
}

// The switch has no default, so a compiler that checks enum switches can point out a new band.
// Until a case is added, such a value gets the same icon as `allowed`.
std::string_view groundingBandIcon(LineItemGroundingBand band) {
  switch (band) {
    case LineItemGroundingBand::grounded:
      return "verified";
    case LineItemGroundingBand::assumed:
      return "help_outline";
    case LineItemGroundingBand::allowed:
      break;
  }
  return "report_gmailerrorred";
}

// Colour, icon and label all follow `summary.band()`. The compact form fixes the label at size 10
// instead of following the theme, and lowers the width limit from 96 to 76 px: with an 11 px wide
// glyph, padding 5 and gap 3, the label has 52 px before it is ellipsised. The full tooltip text
// is also the accessible name, so a shortened label loses nothing there.
LineItemChipLook groundingBadgeLook(const ThemeData& theme, const LineItemGroundingSummary& summary, bool compact) {
  const Color color = lineItemGroundingColor(theme.brightness, summary.band());
  const std::string tooltip = lineItemGroundingTooltip(summary);
  const double labelSize = compact ? 10 : theme.textTheme.labelSmall.fontSize;
  return {.markup = styledText(std::string(lineItemGroundingBandLabel(summary.band())), sized(labelSize, 700), color),
          .icon = std::string(groundingBandIcon(summary.band())),
          .iconSize = compact ? 11 : 12,
          .iconColor = color,
          .decoration = tintedChip(color, 0.12, 0.55),
          .paddingX = compact ? 5 : 6,
          .paddingY = compact ? 1 : 2,
          .gap = 3,
          .maxWidth = compact ? 76 : 96,
          .tooltip = tooltip,
          .accessibleName = tooltip};
}

LineItemChipLook tagSummaryLook(const ThemeData& theme, const std::vector<LineItemTag>& tags) {
  const ColorScheme& scheme = theme.colorScheme;
  std::string tooltip;
  // The newline goes before a label once the tooltip has text, so labels "a" and "b" give two
  // lines with no trailing break. An empty tag list shows "0" and leaves the tooltip empty, which
  // the chip treats as none.
  for (const LineItemTag& tag : tags) tooltip += (tooltip.empty() ? "" : "\n") + tag.label;
  BoxDecoration decoration{.color = scheme.surfaceContainerHighest.withOpacity(0.6),
                           .border = BoxBorder{scheme.outlineVariant, 1},
                           .radius = BorderRadius::circular(5)};
  return {.markup = styledText(std::to_string(tags.size()), sized(theme.textTheme.labelSmall.fontSize, 700),
                               scheme.onSurfaceVariant),
          .icon = "sell",
          .iconSize = 13,
          .iconColor = scheme.onSurfaceVariant,
          .decoration = decoration,
          .gap = 5,
          .tooltip = tooltip,
          .accessibleName = std::to_string(tags.size()) + " tags"};
}

std::string_view citationTypeIcon(const std::optional<std::string>& type) {
  // An empty optional compares unequal to each of these strings, so a citation without a type gets
  // the general document icon, as an unknown type does.
  if (type == "measurement") return "straighten";
  if (type == "web_url" || type == "user_rate") return "link";
  if (type == "assessment_image") return "image";
  return "description";
}

LineItemChipLook sourceChipLook(const ThemeData& theme, const LineItemCitation& citation, bool tappable) {
  const ColorScheme& scheme = theme.colorScheme;
  const std::string label = labelForLineItemCitation(citation);
  // A citation that can be opened is set apart by the primary colour and an underline; one that
  // cannot is drawn in the muted colour at 85% opacity.
  const Color color = tappable ? scheme.primary : scheme.onSurfaceVariant;
  std::string text = styledText(label, sized(11, 500), color);
  if (tappable) {
    text = "<u>" + text + "</u>";
  } else {
    // Fades only the text. The glyph has its own markup, so `iconColor` below carries the same
    // 0.85 and must change along with it.
    text = withAlpha(text, 0.85);
  }
  return {.markup = text,
          .icon = std::string(citationTypeIcon(citation.type)),
          .iconSize = 13,
          .iconColor = tappable ? color : color.withOpacity(0.85),
          .decoration = {},
          .paddingX = 0,
          .paddingY = 0,
          .gap = 3,
          .maxWidth = 220,
          .tooltip = tooltipForLineItemCitation(citation, label),
          .accessibleName = "Line item citation: " + label};
}

// The sign is part of the text, not an icon-font glyph, so it takes the text's size and colour and
// needs no gap: a count of 3 reads "⚠ 3". No tooltip or accessible name is set, so the chip shows
// no tooltip and is named by this text.
LineItemChipLook outlineWarningBadgeLook(const ThemeData& theme, int warningCount) {
  const ColorScheme& scheme = theme.colorScheme;
  return {.markup = styledText("⚠ " + std::to_string(warningCount), sized(10, 600), scheme.onErrorContainer),
          .decoration = BoxDecoration{.color = scheme.errorContainer, .radius = BorderRadius::circular(8)},
          .paddingX = 6,
          .paddingY = 1};
}

}  // namespace tessarel::LineItemsComponents
