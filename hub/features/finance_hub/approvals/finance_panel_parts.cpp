/*
 * Builds the small widgets finance inspectors are made of: labelled rows, money rows, notices and
 * a loading band. Each function returns a managed widget that the caller has to pack, and later
 * show, as nothing here does so. Label closures capture their texts by value, so they can run
 * again with another theme after the arguments are gone.
 */
#include "hub/features/finance_hub/approvals/finance_panel_parts.h"

#include <gtkmm/box.h>
#include <gtkmm/label.h>
#include <gtkmm/spinner.h>

#include <utility>

#include "hub/features/project_hub/intercept/intercept_list_parts.h"
#include "hub/shared/cadix/cadix_primitives.h"
#include "shared/src/models/model_text.h"
#include "shared/src/models/money.h"
#include "shared/src/theme/theme_data.h"
#include "shared/src/widgets/styled_markup.h"

namespace cadix {

using tessarel::ThemeData;

// A `value` widget passed in takes the place of the text; row.value and `selectable` are then not
// used.
Gtk::Widget* financeDetailRow(const FinanceInspectorRow& row, bool selectable, Gtk::Widget* value) {
  auto* line = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  line->set_name("finance_detail_row");
  const std::string label = tessarel::upperText(row.label);
  Gtk::Label* caption = interceptLabel("finance_detail_label", [label](const ThemeData& theme) {
    return tessarel::textSpan(
        label, {.color = theme.colorScheme.onSurfaceVariant, .points = 9, .weight = 600, .letterSpacingPoints = 1});
  });
  // A fixed minimum width makes the values of rows stacked above each other start at the same
  // place; -1 leaves the height to the text.
  caption->set_size_request(108, -1);
  caption->set_line_wrap(false);
  caption->set_valign(Gtk::ALIGN_START);
  line->pack_start(*caption, false, false);
  if (value == nullptr) {
    const std::string text = row.value;
    Gtk::Label* shown = interceptLabel("finance_detail_value", [text](const ThemeData& theme) {
      return tessarel::textSpan(text, {.color = theme.colorScheme.onSurface, .points = 11});
    });
    shown->set_selectable(selectable);
    shown->set_valign(Gtk::ALIGN_START);
    value = shown;
  }
  // Without a chip the value takes the rest of the line. With one it keeps its natural width, so
  // the chip sits right beside it and not at the far edge.
  line->pack_start(*value, row.chip ? false : true, true);
  if (row.chip) {
    auto* chip = Gtk::make_managed<CadixChip>(row.chip->label, row.chip->variant);
    chip->set_valign(Gtk::ALIGN_START);
    line->pack_start(*chip, false, false);
  }
  return line;
}

Gtk::Widget* financeInspectorNotice(const std::string& name, const std::string& message, std::function<void()> retry) {
  auto* notice = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 8);
  notice->set_name(name);
  notice->pack_start(*interceptLabel("finance_inspector_notice_text",
                                     [message](const ThemeData& theme) {
                                       return tessarel::textSpan(message,
                                                                 {.color = theme.colorScheme.onSurfaceVariant});
                                     }),
                     false, false);
  // An empty function means there is nothing to retry, and the notice is then text only.
  if (retry) {
    auto* button = Gtk::make_managed<CadixButton>("Retry", std::move(retry));
    button->set_name("finance_inspector_retry");
    button->set_halign(Gtk::ALIGN_START);
    notice->pack_start(*button, false, false);
  }
  return notice;
}

Gtk::Widget* financeMoneyRow(const std::string& label, std::int64_t cents, const std::string& currency, bool emphasised,
                             std::function<tessarel::Color(const ThemeData&)> color) {
  auto* line = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  line->set_name("finance_money_row");
  line->pack_start(*interceptLabel("finance_money_label",
                                   [label, emphasised](const ThemeData& theme) {
                                     // Emphasis changes size, weight and opacity together: 13
                                     // points, 700 and full for a total-like row, else 11 points,
                                     // 400 and 0.7. The amount below uses the same sizes and
                                     // weights.
                                     return tessarel::textSpan(
                                         label, {.color = theme.colorScheme.onSurface.withOpacity(emphasised ? 1 : 0.7),
                                                 .points = emphasised ? 13.0 : 11.0,
                                                 .weight = emphasised ? 700 : 400});
                                   }),
                   true, true);
  const std::string amount =
      tessarel::Money::format(cents, currency.empty() ? std::nullopt : std::optional<std::string_view>(currency));
  Gtk::Label* shown = interceptLabel("finance_money_amount", [amount, emphasised, color](const ThemeData& theme) {
    // The colour is picked inside the closure, so it comes from the theme being drawn; without a
    // `color` function the normal text colour is used.
    const tessarel::Color tone = color ? color(theme) : theme.colorScheme.onSurface;
    return "<span font_family=\"monospace\">" +
           tessarel::textSpan(amount,
                              {.color = tone, .points = emphasised ? 13.0 : 11.0, .weight = emphasised ? 700 : 400}) +
           "</span>";
  });
  shown->set_line_wrap(false);
  // The label expands and the amount is packed from the end, so amounts line up at the right edge.
  line->pack_end(*shown, false, false);
  return line;
}

Gtk::Widget* financeInspectorLoading(const std::string& name) {
  auto* band = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  band->set_name(name);
  // The band keeps a height of at least 160, and the spinner, given all of it, stays centred at
  // its own size.
  band->set_size_request(-1, 160);
  auto* spinner = Gtk::make_managed<Gtk::Spinner>();
  spinner->set_size_request(22, 22);
  spinner->set_halign(Gtk::ALIGN_CENTER);
  spinner->set_valign(Gtk::ALIGN_CENTER);
  spinner->start();
  band->pack_start(*spinner, true, true);
  return band;
}

}  // namespace cadix
