/*
 * Lays out the property fields of a form inline, on text buffers that the host passes in. The
 * constructor builds everything once, from labelled inputs set in pairs that stand side by side
 * or, when `narrow`, one above the other. Typed text goes straight into the host's buffers, while
 * a picked address and a changed type are reported through the two callbacks. Nothing here parses
 * or checks the values.
 */
#include "app/widgets/shared/inline_property_section.h"

#include <gtkmm/entry.h>
#include <gtkmm/label.h>

#include <string>
#include <utility>

#include "app/widgets/shared/address_text_field.h"
#include "app/widgets/shared/property_type_selector.h"
#include "shared/src/widgets/material_icon.h"

namespace tessarel {
namespace {

// One labelled input on the host's text.
Gtk::Widget* inlinePropertyInput(const Glib::RefPtr<Gtk::EntryBuffer>& text, const std::string& name,
                                 const std::string& label, const std::string& hint, const std::string& icon,
                                 Gtk::InputPurpose purpose = Gtk::INPUT_PURPOSE_FREE_FORM) {
  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 4);
  auto* heading = Gtk::make_managed<Gtk::Label>(label);
  heading->set_xalign(0);
  heading->set_opacity(0.8);
  column->pack_start(*heading, Gtk::PACK_SHRINK);
  // The entry works on the given buffer and keeps no text of its own, so the host reads what was
  // typed from its buffer and text it sets there shows up in the entry.
  auto* entry = Gtk::make_managed<Gtk::Entry>(text);
  // The prefix gives each input a distinct widget name: "year_built" becomes
  // "inline_property_year_built".
  entry->set_name("inline_property_" + name);
  entry->set_placeholder_text(hint);
  entry->set_input_purpose(purpose);
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
  row->pack_start(*makeMaterialIcon(icon, 18), Gtk::PACK_SHRINK);
  row->pack_start(*entry, Gtk::PACK_EXPAND_WIDGET);
  column->pack_start(*row, Gtk::PACK_SHRINK);
  return column;
}

// Two widgets side by side in equal widths, or stacked.
Gtk::Box* inlinePropertyPair(Gtk::Widget& first, Gtk::Widget* second, bool narrow) {
  auto* pair = Gtk::make_managed<Gtk::Box>(narrow ? Gtk::ORIENTATION_VERTICAL : Gtk::ORIENTATION_HORIZONTAL, 12);
  // Equal widths are wanted side by side only. Stacked, homogeneous would force equal heights and
  // stretch a single entry to the height of a taller neighbour.
  pair->set_homogeneous(!narrow);
  pair->pack_start(first, Gtk::PACK_EXPAND_WIDGET);
  if (second) {
    pair->pack_start(*second, Gtk::PACK_EXPAND_WIDGET);
  } else if (!narrow) {
    // An empty box holds the second half when there is no partner, so a lone input keeps the width
    // it would have in a full pair. Stacked, it would only add an empty row and is left out.
    pair->pack_start(*Gtk::make_managed<Gtk::Box>(), Gtk::PACK_EXPAND_WIDGET);
  }
  return pair;
}

}  // namespace

InlinePropertySection::InlinePropertySection(platform::ProviderContainer& container, Fields fields,
                                             PropertyType propertyType, std::function<void(PropertyType)> onTypeChanged,
                                             std::function<void(std::shared_ptr<Address>)> onAddressPicked, bool narrow)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 14) {
  auto* name = inlinePropertyInput(fields.name, "name", "Property Name", "Enter property name", "home");
  // Kept in types_ so that setPropertyType can reach the selector later; the box it is packed into
  // manages its lifetime.
  types_ = Gtk::make_managed<PropertyTypeSelector>(propertyType, std::move(onTypeChanged), narrow);
  auto* first = inlinePropertyPair(*name, types_, narrow);
  first->set_valign(Gtk::ALIGN_START);
  pack_start(*first, Gtk::PACK_SHRINK);

  AddressTextField::Options address;
  address.hint = "Search for address";
  address.onAddressPicked = std::move(onAddressPicked);
  // The address field gets the host's buffer like the other inputs, so a typed address reaches the
  // host even if no suggestion is picked.
  address.text = fields.address;
  address_ = Gtk::make_managed<AddressTextField>(container, std::move(address));
  pack_start(*address_, Gtk::PACK_SHRINK);

  pack_start(
      *inlinePropertyInput(fields.propertyOwner, "owner", "Client / Property Owner", "Enter client name", "person"),
      Gtk::PACK_SHRINK);
  // Size takes the number purpose because it may have decimals, the year takes digits only. Both
  // are keyboard hints and do not stop other characters, so the host has to expect any text in the
  // buffers.
  pack_start(*inlinePropertyPair(*inlinePropertyInput(fields.size, "size", "Size (m²)", "Enter size", "square_foot",
                                                      Gtk::INPUT_PURPOSE_NUMBER),
                                 inlinePropertyInput(fields.yearBuilt, "year_built", "Year Built", "YYYY",
                                                     "calendar_today", Gtk::INPUT_PURPOSE_DIGITS),
                                 narrow),
             Gtk::PACK_SHRINK);
  pack_start(*inlinePropertyPair(*inlinePropertyInput(fields.bedrooms, "bedrooms", "Bedrooms", "Count", "bed",
                                                      Gtk::INPUT_PURPOSE_DIGITS),
                                 inlinePropertyInput(fields.bathrooms, "bathrooms", "Bathrooms", "Count", "bathtub",
                                                     Gtk::INPUT_PURPOSE_DIGITS),
                                 narrow),
             Gtk::PACK_SHRINK);
  // Room height has no partner, so null is passed and the wide layout leaves the right half blank.
  pack_start(*inlinePropertyPair(*inlinePropertyInput(fields.roomHeight, "room_height", "Room Height (m)", "e.g. 2.4",
                                                      "height", Gtk::INPUT_PURPOSE_NUMBER),
                                 nullptr, narrow),
             Gtk::PACK_SHRINK);
}

// Lets the host change the shown type after construction, as the constructor's `propertyType` sets
// just the first selection.
void InlinePropertySection::setPropertyType(PropertyType propertyType) { types_->setSelected(propertyType); }

}  // namespace tessarel
