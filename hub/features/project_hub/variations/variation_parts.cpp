/*
 * Shared building blocks for the register's card, the raise form and the inspector, so that a
 * variation looks the same in each. The functions hold no state: they return markup strings or
 * managed widgets, which the caller packs and may still adjust. Markup is made in callbacks that
 * receive the theme, with the texts captured by value, because a label can outlive the record it
 * was made from. variationLabel() is the base the other labels are built on.
 */
#include "hub/features/project_hub/variations/variation_parts.h"

#include <gtkmm/box.h>
#include <gtkmm/spinner.h>

#include <cstdio>
#include <utility>

#include "hub/features/project_hub/flow/flow_functions.h"
#include "hub/shared/cadix/cadix_primitives.h"
#include "hub/shared/cadix/finance_markup.h"
#include "shared/src/theme/theme_data.h"
#include "shared/src/utils/local_date_time_fields.h"
#include "shared/src/widgets/styled_markup.h"
#include "shared/src/widgets/theme_follower.h"

namespace cadix {
namespace {

using tessarel::ThemeData;

// Matches the exact capitals of the status label. Whatever is not listed, a draft or a label in
// other case such as "Approved", falls through to the warn variant.
CadixChipVariant chipVariantOf(const std::string& label) {
  if (label == "APPROVED") return CadixChipVariant::ok;
  if (label == "SUBMITTED") return CadixChipVariant::ai;
  if (label == "REJECTED") return CadixChipVariant::bad;
  if (label == "CANCELLED") return CadixChipVariant::mute;
  return CadixChipVariant::warn;
}

}  // namespace

Gtk::Label* variationLabel(const std::string& name, std::function<std::string(const ThemeData&)> markup, bool wrap) {
  Gtk::Label* label = tessarel::makeThemedMarkupLabel(name, std::move(markup));
  if (wrap) {
    label->set_line_wrap(true);
    // Breaks inside a word when it must, so a long unbroken title or reference does not force the
    // panel wider.
    label->set_line_wrap_mode(Pango::WRAP_WORD_CHAR);
  }
  return label;
}

std::string variationMonoMarkup(const std::string& text, tessarel::Color color) {
  // The small mono style for line amounts, line details, audit stamps and the approval day; the
  // head deltas call financeMonoMarkup themselves with larger, bolder figures.
  return financeMonoMarkup(text, color, 10.5, 400, 0.21);
}

std::string variationBodyMarkup(const ThemeData& theme, const std::string& text, std::optional<tessarel::Color> color,
                                int weight) {
  // Without a colour the muted onSurfaceVariant is used. It is taken from the theme passed in, so
  // the default follows the theme too.
  return financeTextMarkup(text, color.value_or(theme.colorScheme.onSurfaceVariant),
                           theme.textTheme.bodyMedium.fontSize, weight);
}

Gtk::Label* variationCaption(const std::string& name, const std::string& text) {
  return variationLabel(name, [text](const ThemeData& theme) {
    return financeEyebrowMarkup(theme, text, theme.colorScheme.onSurfaceVariant);
  });
}

tessarel::Color variationToneColor(const ThemeData& theme, VariationDeltaTone tone) {
  switch (tone) {
    case VariationDeltaTone::error:
      return theme.colorScheme.error;
    case VariationDeltaTone::good:
      return tessarel::semanticColors(theme).emerald;
    case VariationDeltaTone::muted:
      // Leaves the switch for the common return below, which also covers a value outside the enum.
      break;
  }
  return theme.colorScheme.onSurfaceVariant;
}

// The name is also the stem for the parts: "variation_cost_delta" gives
// "variation_cost_delta_label" and "variation_cost_delta_value".
Gtk::Widget* variationDeltaRow(const std::string& name, const std::string& label, std::int64_t cents, bool costSide,
                               const std::optional<std::string>& currency, int labelWidth) {
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 0);
  row->set_name(name);
  auto* caption = variationCaption(name + "_label", label);
  // A minimum, not a fixed width: a longer caption grows past it and pushes its amount to the
  // right. The -1 leaves the height to the text.
  caption->set_size_request(labelWidth, -1);
  // The spaced capitals may run past the width: keep a gap before the amount.
  caption->set_margin_end(8);
  row->pack_start(*caption, false, false);
  // Text and tone depend on the cents alone and are settled once; the callback is left with
  // turning the tone into the current theme's colour.
  const std::string text = variationDeltaText(cents, currency);
  const VariationDeltaTone tone = variationDeltaTone(cents, costSide);
  row->pack_start(*variationLabel(name + "_value",
                                  [text, tone](const ThemeData& theme) {
                                    return financeMonoMarkup(text, variationToneColor(theme, tone), 13, 600);
                                  }),
                  true, true);
  return row;
}

Gtk::Label* variationMutedText(const std::string& name, const std::string& text) {
  return variationLabel(
      name, [text](const ThemeData& theme) { return variationBodyMarkup(theme, text); }, true);
}

// The title takes the spare width and wraps, while the chip keeps its natural width at the end.
// The card passes false for an approved variation, whose stamp already says so.
Gtk::Widget* variationHead(const ProjectVariation& variation, bool withChip) {
  auto* head = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  const std::string title = variation.title;
  head->pack_start(*variationLabel(
                       "variation_title_text",
                       [title](const ThemeData& theme) {
                         return financeTextMarkup(title, theme.colorScheme.onSurface,
                                                  theme.textTheme.titleMedium.fontSize, 600);
                       },
                       true),
                   true, true);
  if (withChip) head->pack_end(*variationStatusChip(variation), false, false);
  return head;
}

Gtk::Widget* variationDeltas(const ProjectVariation& variation, const std::optional<std::string>& currency,
                             const std::string& costLabel, const std::string& revenueLabel, int labelWidth,
                             int gapAbove) {
  auto* rows = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 4);
  rows->set_margin_top(gapAbove);
  // The flag after the amount marks the cost side: true here and false for revenue, which decides
  // how variationDeltaTone judges the number.
  rows->pack_start(
      *variationDeltaRow("variation_cost_delta", costLabel, variation.costDelta, true, currency, labelWidth), false,
      false);
  rows->pack_start(
      *variationDeltaRow("variation_revenue_delta", revenueLabel, variation.revenueDelta, false, currency, labelWidth),
      false, false);
  return rows;
}

Gtk::Widget* variationLineNames(const ProjectVariationLine& line) {
  auto* names = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
  const std::string primary = line.primaryText();
  names->pack_start(*variationLabel(
                        "variation_line_name",
                        [primary](const ThemeData& theme) {
                          return variationBodyMarkup(theme, primary, theme.colorScheme.onSurface);
                        },
                        true),
                    false, false);
  // With no detail the second label is not made at all, so neither an empty line nor the box's
  // spacing of 2 appears.
  if (const std::string detail = line.detailText(); !detail.empty()) {
    names->pack_start(*variationLabel("variation_line_detail",
                                      [detail](const ThemeData& theme) {
                                        return variationMonoMarkup(detail, theme.colorScheme.onSurfaceVariant);
                                      }),
                      false, false);
  }
  return names;
}

Gtk::Widget* variationStatusChip(const ProjectVariation& variation) {
  const std::string label = variation.statusLabel();
  // The colour is chosen from the very text shown, so a reworded status label would drop to the
  // warn variant unless chipVariantOf() is changed with it.
  auto* chip = Gtk::make_managed<CadixChip>(label, chipVariantOf(label));
  chip->set_name("variation_status_chip");
  // Keeps the chip at the top at its own height when the title beside it wraps over several lines.
  chip->set_valign(Gtk::ALIGN_START);
  return chip;
}

Gtk::Widget* variationApprovalLine(const ProjectVariation& variation) {
  // Null also for an approved variation with no recorded day, so callers test the result before
  // setting margins or packing it.
  if (!variation.isApproved() || !variation.approvedAt) return nullptr;
  const std::string text = "APPROVED " + formatCadixDayYear(*variation.approvedAt);
  return variationLabel("variation_approved_on", [text](const ThemeData& theme) {
    return variationMonoMarkup(text, tessarel::semanticColors(theme).emerald);
  });
}

Gtk::Widget* variationLoadingRing(int size, int margin) {
  auto* spinner = Gtk::make_managed<Gtk::Spinner>();
  spinner->set_name("variation_loading");
  spinner->set_size_request(size, size);
  spinner->set_halign(Gtk::ALIGN_CENTER);
  spinner->set_margin_top(margin);
  spinner->set_margin_bottom(margin);
  // A GTK spinner stands still until started. It is not stopped here: the callers discard it with
  // its parent when the content changes.
  spinner->start();
  return spinner;
}

std::string variationAuditStamp(const tessarel::DateTime& moment) {
  const std::optional<tessarel::LocalDateTimeFields> fields = tessarel::localDateTimeFields(moment);
  // An empty string, without even the day, when the moment has no local fields.
  if (!fields) return {};
  char time[8];
  // Pads both parts to two digits: hour 9 and minute 5 give "09:05", five characters and the
  // terminator in a buffer of eight. snprintf is bound by the buffer's size and would cut a longer
  // text short.
  std::snprintf(time, sizeof time, "%02d:%02d", fields->hour, fields->minute);
  return formatCadixDayYear(moment) + " " + time;
}

}  // namespace cadix
