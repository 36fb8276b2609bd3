#include "hub/widgets/quick_add_views.h"

#include <algorithm>
#include <cctype>

#include "hub/widgets/date_range_rules.h"
#include "hub/widgets/issue_badges.h"
#include "hub/widgets/issue_pickers.h"
#include "hub/widgets/issue_type_style.h"
#include "platform/async/owned_work.h"
#include "shared/src/theme/app_shape.h"
#include "shared/src/theme/theme_data.h"
#include "shared/src/widgets/material_icon.h"
#include "shared/src/widgets/styled_markup.h"
#include "shared/src/widgets/theme_follower.h"

namespace cadix {
namespace {

using tessarel::BoxBorder;
using tessarel::BoxDecoration;
using tessarel::Color;
using tessarel::SpanStyle;
using tessarel::ThemeData;

BoxDecoration chipFace(const ThemeData& theme) {
  return BoxDecoration{.border = BoxBorder{theme.colorScheme.outlineVariant, 1},
                       .radius = tessarel::AppShape::smBorder};
}

void padChip(Gtk::Box& row) {
  row.set_margin_start(8);
  row.set_margin_end(6);
  row.set_margin_top(3);
  row.set_margin_bottom(3);
}

tessarel::platform::Future<void> choosing(tessarel::platform::Future<std::optional<tessarel::LineItemType>> picked,
                                          tessarel::platform::CancellationToken token,
                                          std::function<void(tessarel::LineItemType)> onSelect) {
  const std::optional<tessarel::LineItemType> type = co_await picked;
  if (token.isCancelled() || !type || !onSelect) co_return;
  onSelect(*type);
}

}  // namespace

QuickAddTypeMenu::QuickAddTypeMenu(std::vector<tessarel::LineItemType> allowed, tessarel::LineItemType chosen,
                                   bool enabled, std::function<void(tessarel::LineItemType)> onSelect)
    : allowed_(std::move(allowed)),
      chosen_(chosen),
      enabled_(enabled),
      onSelect_(std::move(onSelect)),
      chip_(BoxDecoration{}) {
  set_name("quick_add_subtask_type_menu");
  set_valign(Gtk::ALIGN_CENTER);
  set_visible_window(false);
  set_tooltip_text("Type");
  set_halign(Gtk::ALIGN_START);
  padChip(row_);
  label_.set_name("quick_add_subtask_type_menu_label");
  row_.pack_start(icon_, Gtk::PACK_SHRINK);
  row_.pack_start(label_, Gtk::PACK_SHRINK);
  row_.pack_start(arrow_, Gtk::PACK_SHRINK);
  chip_.add(row_);
  add(chip_);
  tessarel::followScreenTheme(*this, [this](const ThemeData& theme) {
    const std::string wire(chosen_.toJson());
    const Color color = IssueTypeStyle::colorFor(wire);
    icon_.set_markup(tessarel::materialIconMarkup(IssueTypeStyle::iconFor(wire), 14, color));
    label_.set_markup(
        tessarel::textSpan(IssueTypeStyle::labelFor(chosen_),
                           SpanStyle{.color = theme.colorScheme.onSurface, .points = pointsOf(12), .weight = 500}));
    arrow_.set_markup(tessarel::materialIconMarkup("arrow_drop_down", 16, theme.colorScheme.onSurfaceVariant));
    chip_.setDecoration(chipFace(theme));
  });
}

void QuickAddTypeMenu::open() {
  if (!opens()) return;
  auto picked = showTypeOptions(*this, allowed_, chosen_, TypeOptionsLook{.rowPrefix = "quick_add_subtask_type_"});
  tessarel::platform::spawn(scope_, choosing(std::move(picked), scope_.token(), onSelect_));
}

bool QuickAddTypeMenu::on_button_release_event(GdkEventButton* event) {
  if (event->button != 1) return false;
  open();
  return true;
}

QuickDateChip::QuickDateChip(std::string placeholder, std::optional<tessarel::DateTime> date, bool enabled,
                             std::function<void()> onPick, std::function<void()> onClear)
    : enabled_(enabled), onPick_(std::move(onPick)), onClear_(std::move(onClear)), chip_(BoxDecoration{}) {
  std::string name = placeholder;
  std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
  set_name("quick_date_chip_" + name);
  set_valign(Gtk::ALIGN_CENTER);
  set_visible_window(false);
  set_halign(Gtk::ALIGN_START);
  padChip(row_);
  label_.set_name("quick_date_chip_" + name + "_label");
  row_.pack_start(icon_, Gtk::PACK_SHRINK);
  row_.pack_start(label_, Gtk::PACK_SHRINK);
  if (date && onClear_) {
    clear_ = std::make_unique<Gtk::EventBox>();
    clear_->set_name("quick_date_chip_" + name + "_clear");
    clear_->set_visible_window(false);
    clear_->add(clearIcon_);
    clear_->signal_button_release_event().connect([this](GdkEventButton* event) {
      if (event->button != 1) return false;
      if (enabled_ && onClear_) onClear_();
      return true;
    });
    row_.pack_start(*clear_, Gtk::PACK_SHRINK);
  }
  chip_.add(row_);
  add(chip_);
  tessarel::followScreenTheme(*this, [this, placeholder, date](const ThemeData& theme) {
    const auto& scheme = theme.colorScheme;
    const Color color = date ? scheme.onSurface : scheme.onSurfaceVariant;
    icon_.set_markup(tessarel::materialIconMarkup("event", 14, color));
    const std::string text = tessarel::textSpan(date ? formatShortDate(*date) : placeholder,
                                                SpanStyle{.color = color, .points = pointsOf(12)});
    label_.set_markup(date ? text : "<i>" + text + "</i>");
    clearIcon_.set_markup(tessarel::materialIconMarkup("close", 14, scheme.onSurfaceVariant));
    chip_.setDecoration(chipFace(theme));
  });
}

bool QuickDateChip::on_button_release_event(GdkEventButton* event) {
  if (event->button != 1) return false;
  if (enabled_ && onPick_) onPick_();
  return true;
}

}  // namespace cadix
