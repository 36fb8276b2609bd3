#pragma once

#include <gtkmm/label.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "hub/models/project_variation.h"
#include "shared/src/theme/color.h"

namespace tessarel {
struct ThemeData;
}

// The small views and texts that the variation register and the variation inspector share. Each label follows the
// screen's theme while it lives. Managed widgets; main loop only.
namespace cadix {

// A left-aligned label whose markup is rebuilt from the current theme.
[[nodiscard]] Gtk::Label* variationLabel(const std::string& name,
                                         std::function<std::string(const tessarel::ThemeData&)> markup,
                                         bool wrap = false);
// `text` monospaced at 10.5 with letter spacing 0.21.
[[nodiscard]] std::string variationMonoMarkup(const std::string& text, tessarel::Color color);
// `text` in the body-medium style, muted unless `color` is given.
[[nodiscard]] std::string variationBodyMarkup(const tessarel::ThemeData& theme, const std::string& text,
                                              std::optional<tessarel::Color> color = std::nullopt, int weight = 400);
// The muted small caption with letter spacing 1.4 ("LINES", "AUDIT TRAIL").
[[nodiscard]] Gtk::Label* variationCaption(const std::string& name, const std::string& text);
// The error colour, the semantic green or the muted colour.
[[nodiscard]] tessarel::Color variationToneColor(const tessarel::ThemeData& theme, VariationDeltaTone tone);

// A delta under its label (`labelWidth` wide), monospaced 13 and semi-bold in the delta's tone. Named `name`.
[[nodiscard]] Gtk::Widget* variationDeltaRow(const std::string& name, const std::string& label, std::int64_t cents,
                                             bool costSide, const std::optional<std::string>& currency, int labelWidth);
// Muted body text, wrapping.
[[nodiscard]] Gtk::Label* variationMutedText(const std::string& name, const std::string& text);
// The title in the title-medium style filling the row, and the status chip at its end when `withChip`.
[[nodiscard]] Gtk::Widget* variationHead(const ProjectVariation& variation, bool withChip);
// The cost delta over the revenue delta, 4 apart, `gapAbove` under what stands before them; labels `labelWidth` wide.
[[nodiscard]] Gtk::Widget* variationDeltas(const ProjectVariation& variation,
                                           const std::optional<std::string>& currency, const std::string& costLabel,
                                           const std::string& revenueLabel, int labelWidth, int gapAbove);
// A coded line's name in the body-medium style and, when it has one, its detail in the muted monospace below.
[[nodiscard]] Gtk::Widget* variationLineNames(const ProjectVariationLine& line);
// The status chip: APPROVED ok, SUBMITTED ai, REJECTED bad, CANCELLED mute, anything else PENDING warn. Named
// "variation_status_chip".
[[nodiscard]] Gtk::Widget* variationStatusChip(const ProjectVariation& variation);
// "APPROVED 05 Mar 2026" in the semantic green, or none unless approved with a day. Named "variation_approved_on".
[[nodiscard]] Gtk::Widget* variationApprovalLine(const ProjectVariation& variation);
// A centred progress ring of `size` with `margin` above and below. Named "variation_loading".
[[nodiscard]] Gtk::Widget* variationLoadingRing(int size, int margin);

// "06 Mar 2026 12:05" in local time; empty for a moment GLib cannot place.
[[nodiscard]] std::string variationAuditStamp(const tessarel::DateTime& moment);

}  // namespace cadix
