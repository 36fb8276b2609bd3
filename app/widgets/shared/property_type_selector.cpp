#include "app/widgets/shared/property_type_selector.h"

#include <gtkmm/label.h>

#include <string>
#include <utility>

#include "shared/src/widgets/material_icon.h"

namespace tessarel {
namespace {

struct PropertyTypeCard {
  PropertyType type;
  const char* key;
  const char* name;
  const char* description;
  const char* icon;
};

constexpr std::array<PropertyTypeCard, 3> kPropertyTypeCards{{
    {PropertyType::residential, "residential", "Residential", "Houses, apartments, condos", "home"},
    {PropertyType::commercial, "commercial", "Commercial", "Offices, stores, restaurants", "business"},
    {PropertyType::industrial, "industrial", "Industrial", "Warehouses, factories", "factory"},
}};

}  // namespace

PropertyTypeSelector::PropertyTypeSelector(PropertyType selected, std::function<void(PropertyType)> onChanged,
                                           bool narrow)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 8), selected_(selected), onChanged_(std::move(onChanged)) {
  auto* label = Gtk::make_managed<Gtk::Label>();
  label->set_markup("<span weight=\"600\">Property Type</span><span foreground=\"#d32f2f\"> *</span>");
  label->set_xalign(0);
  pack_start(*label, Gtk::PACK_SHRINK);
  auto* cards = Gtk::make_managed<Gtk::Box>(narrow ? Gtk::ORIENTATION_VERTICAL : Gtk::ORIENTATION_HORIZONTAL, 8);
  cards->set_homogeneous(!narrow);
  for (std::size_t i = 0; i < kPropertyTypeCards.size(); ++i) {
    const PropertyTypeCard& card = kPropertyTypeCards[i];
    auto* button = Gtk::make_managed<Gtk::Button>();
    button->set_name(std::string("property_type_card_") + card.key);
    auto* body = Gtk::make_managed<Gtk::Box>(narrow ? Gtk::ORIENTATION_HORIZONTAL : Gtk::ORIENTATION_VERTICAL, 4);
    body->pack_start(*makeMaterialIcon(card.icon, 24), Gtk::PACK_SHRINK);
    auto* texts = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
    auto* name = Gtk::make_managed<Gtk::Label>(card.name);
    auto* description = Gtk::make_managed<Gtk::Label>(card.description);
    description->set_opacity(0.7);
    description->set_line_wrap(true);
    texts->pack_start(*name, Gtk::PACK_SHRINK);
    texts->pack_start(*description, Gtk::PACK_SHRINK);
    body->pack_start(*texts, Gtk::PACK_EXPAND_WIDGET);
    button->add(*body);
    const PropertyType type = card.type;
    button->signal_clicked().connect([this, type] {
      if (onChanged_) onChanged_(type);
    });
    cards_[i] = button;
    cards->pack_start(*button, Gtk::PACK_EXPAND_WIDGET);
  }
  pack_start(*cards, Gtk::PACK_SHRINK);
  setSelected(selected);
}

void PropertyTypeSelector::setSelected(PropertyType selected) {
  selected_ = selected;
  for (std::size_t i = 0; i < kPropertyTypeCards.size(); ++i) {
    auto context = cards_[i]->get_style_context();
    if (kPropertyTypeCards[i].type == selected) {
      context->add_class("suggested-action");
    } else {
      context->remove_class("suggested-action");
    }
  }
}

}  // namespace tessarel
