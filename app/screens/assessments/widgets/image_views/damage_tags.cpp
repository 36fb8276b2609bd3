/*
 * Turns a list of damage items into the values a wrapping row of chips needs, and draws that row.
 * damageTagsInputsOf orders the items, derives the tags from them and wraps the item actions as
 * tag actions, using a tag's index to get back to its item. DamageTags keeps the result and makes
 * its children from it in build(), which the theme follower calls, so the chips can be thrown away
 * and made again. Taps and icon clicks go out through the actions; the row does not change its own
 * selection.
 */
#include "app/screens/assessments/widgets/image_views/damage_tags.h"

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/eventbox.h>
#include <gtkmm/label.h>

#include <string>

#include "app/screens/assessments/widgets/line_item_views/line_item_uid_label.h"
#include "app/screens/assessments/widgets/line_item_views/line_items_component_builders.h"
#include "shared/src/theme/theme_data.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/widgets/box_children.h"
#include "shared/src/widgets/decorated_box.h"
#include "shared/src/widgets/icon_button.h"
#include "shared/src/widgets/material_icon.h"
#include "shared/src/widgets/styled_markup.h"
#include "shared/src/widgets/theme_follower.h"

namespace tessarel {

namespace {

constexpr int kChipSpacing = 8;
constexpr int kDamageTagsInset = 16;
// Not taken from the theme, so an amber pill keeps this colour when the theme changes.
constexpr Color kAmber{0xFFF59E0B};

Gtk::Label* textLabel(const std::string& name, const std::string& text, const TextStyle& style, Color color) {
  auto* label = Gtk::make_managed<Gtk::Label>();
  label->set_name(name);
  label->set_xalign(0);
  label->set_markup(styledText(text, style, color));
  return label;
}

Color payoutColor(PayoutPillTone tone, const ThemeData& theme) {
  switch (tone) {
    case PayoutPillTone::error:
      return theme.colorScheme.error;
    case PayoutPillTone::amber:
      return kAmber;
    case PayoutPillTone::muted:
      return theme.colorScheme.onSurfaceVariant;
  }
  return theme.colorScheme.onSurfaceVariant;
}

// The button's text joins the action and the tag's name, so a tag named Dent gives "Edit Dent".
// The icon's markup is set again after it is made, because its colour depends on the action.
Gtk::Button* damageTagsIconButton(const std::string& name, const char* icon, const std::string& label, Color color,
                                  const DamageTagAction& action, const DamageTag& tag) {
  Gtk::Label* face = makeMaterialIcon(icon, 16);
  face->set_markup(materialIconMarkup(icon, 16, color));
  auto* button = makeIconButton(*face, label + " " + tag.name);
  button->set_name(name);
  button->set_size_request(24, 24);
  button->set_valign(Gtk::ALIGN_CENTER);
  // An empty action connects nothing, and a click then has no effect. The handler owns copies of
  // the action and the tag, so it does not point into the row's inputs.
  if (action) {
    button->signal_clicked().connect([action, tag] { action(tag); });
  }
  return button;
}

}  // namespace

// Depends on a tag's index counting into the vector the tags were made from, which is `ordered`
// and not `items`. If the items come as B, A and the tag order is A, B, the tag with index 0
// stands for A, which is items[1].
DamageTagsInputs damageTagsInputsOf(const std::vector<std::shared_ptr<DamageItem>>& items,
                                    const std::shared_ptr<DamageItem>& selected, const DamageItemTagActions& actions) {
  const std::vector<std::shared_ptr<DamageItem>> ordered = damageItemsInTagOrder(items);
  DamageTagsInputs given;
  given.tags = damageTagsOf(ordered);
  for (const DamageTag& tag : given.tags) {
    const std::shared_ptr<DamageItem>& item = ordered[tag.index];
    // An item matches when it is the same object or has the same id, so another copy of the
    // selected item still counts. A selected item without an id matches by identity only. If
    // several match, the last one stays.
    if (selected && (item == selected || (selected->id && item->id == selected->id))) given.selectedTag = tag;
  }
  // An absent item action becomes an empty tag action, which build() reads as no icon for edit and
  // delete. The returned function copies the whole ordered list, because the local one is gone by
  // the time a chip is clicked.
  const auto itemAction = [&ordered](const DamageItemAction& action) {
    return action ? DamageTagAction([action, ordered](const DamageTag& tag) { action(ordered[tag.index]); })
                  : DamageTagAction();
  };
  given.onTagSelected = itemAction(actions.onSelected);
  given.onShowDetails = itemAction(actions.onShowDetails);
  given.onEdit = itemAction(actions.onEdit);
  given.onDelete = itemAction(actions.onDelete);
  return given;
}

// inputs_ is filled before the theme is followed, as build() reads it.
DamageTags::DamageTags(DamageTagsInputs inputs) : WrapBox(kChipSpacing, kChipSpacing), inputs_(std::move(inputs)) {
  // The wrap box lays out its children over its whole allocation: the inset goes on as margins.
  set_margin_start(kDamageTagsInset);
  set_margin_end(kDamageTagsInset);
  set_margin_top(kDamageTagsInset);
  set_margin_bottom(kDamageTagsInset);
  followScreenTheme(*this, [this](const ThemeData& theme) { build(theme); });
}

void DamageTags::build(const ThemeData& theme) {
  // The chips hold no state: a new theme builds them again in its colours.
  discardChildren(*this);
  const ColorScheme& scheme = theme.colorScheme;
  for (const DamageTag& tag : inputs_.tags) {
    const std::string name = "damage_tag_" + std::to_string(tag.index);
    // Compared by value, since selectedTag is a copy and not a pointer into the tags.
    const bool selected = inputs_.selectedTag && *inputs_.selectedTag == tag;
    auto* tap = Gtk::make_managed<Gtk::EventBox>();
    tap->set_name(name);
    // The event box is there for its input only and paints no background of its own.
    tap->set_visible_window(false);
    auto* card = Gtk::make_managed<DecoratedBox>(selected ? dec(theme).cardSelected() : dec(theme).card());
    auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 12);
    row->set_border_width(12);

    auto* lines = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 4);
    auto* first = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
    auto* dot = Gtk::make_managed<DecoratedBox>(BoxDecoration{.color = Color{tag.color}, .circle = true});
    dot->set_size_request(10, 10);
    dot->set_valign(Gtk::ALIGN_CENTER);
    first->pack_start(*dot, Gtk::PACK_SHRINK);
    TextStyle nameStyle = theme.textTheme.bodyMedium;
    nameStyle.fontWeight = 600;
    first->pack_start(*textLabel(name + "_name", tag.name, nameStyle, scheme.onSurface), Gtk::PACK_SHRINK);
    const PayoutPill pill = payoutPillOf(tag.policyPayoutType);
    auto* pillBox = Gtk::make_managed<DecoratedBox>(
        BoxDecoration{.color = payoutColor(pill.tone, theme), .radius = BorderRadius::circular(8)});
    TextStyle pillStyle = theme.textTheme.labelSmall;
    pillStyle.fontSize = 10;
    pillStyle.fontWeight = 600;
    Gtk::Label* pillText = textLabel(name + "_pill", std::string(pill.text), pillStyle, scheme.surface);
    pillText->set_margin_start(6);
    pillText->set_margin_end(6);
    pillText->set_margin_top(1);
    pillText->set_margin_bottom(1);
    pillBox->pack_start(*pillText, Gtk::PACK_SHRINK);
    pillBox->set_valign(Gtk::ALIGN_CENTER);
    first->pack_start(*pillBox, Gtk::PACK_SHRINK);
    lines->pack_start(*first, Gtk::PACK_SHRINK);
    LineItemUidLabel* uid = LineItemsComponents::buildUidLabel(tag.id, theme);
    uid->set_halign(Gtk::ALIGN_START);
    lines->pack_start(*uid, Gtk::PACK_SHRINK);
    auto* third = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 16);
    const Color faint = scheme.onSurface.withOpacity(0.6);
    third->pack_start(*textLabel(name + "_type", damageTagTypeText(tag), theme.textTheme.bodySmall, faint),
                      Gtk::PACK_SHRINK);
    third->pack_start(*textLabel(name + "_severity", damageTagSeverityText(tag), theme.textTheme.bodySmall, faint),
                      Gtk::PACK_SHRINK);
    lines->pack_start(*third, Gtk::PACK_SHRINK);
    row->pack_start(*lines, Gtk::PACK_SHRINK);

    auto* icons = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 4);
    icons->set_valign(Gtk::ALIGN_CENTER);
    icons->pack_start(
        *damageTagsIconButton(name + "_details", "info_outline", "Details", scheme.primary, inputs_.onShowDetails, tag),
        Gtk::PACK_SHRINK);
    if (inputs_.onEdit) {
      icons->pack_start(*damageTagsIconButton(name + "_edit", "edit", "Edit", scheme.primary, inputs_.onEdit, tag),
                        Gtk::PACK_SHRINK);
    }
    if (inputs_.onDelete) {
      icons->pack_start(
          *damageTagsIconButton(name + "_delete", "delete_outline", "Delete", scheme.error, inputs_.onDelete, tag),
          Gtk::PACK_SHRINK);
    }
    row->pack_start(*icons, Gtk::PACK_SHRINK);
    card->pack_start(*row, Gtk::PACK_SHRINK);
    tap->add(*card);
    // Connected ahead of the default handler; returning true ends the event here, so widgets
    // further up do not see the tap.
    tap->signal_button_release_event().connect(
        [this, tag](GdkEventButton*) {
          if (inputs_.onTagSelected) inputs_.onTagSelected(tag);
          return true;
        },
        false);
    add(*tap);
  }
  // GTK 3 widgets start hidden, so the chips made by each build have to be shown again.
  show_all();
}

}  // namespace tessarel
