#pragma once

#include <gtkmm/box.h>
#include <gtkmm/entrybuffer.h>

#include <functional>
#include <memory>

#include "shared/src/models/property_type.h"

namespace tessarel {

namespace platform {
class ProviderContainer;
}

class Address;
class AddressTextField;
class PropertyTypeSelector;

// The fields of a new property inside another form. Keeps no values: the host owns every text and the type, and
// hears of type taps and address picks. Side by side on wide layouts, stacked on narrow ones. Widget names:
// "inline_property_<name|owner|size|year_built|bedrooms|bathrooms|room_height>". Main loop only.
class InlinePropertySection : public Gtk::Box {
 public:
  struct Fields {
    Glib::RefPtr<Gtk::EntryBuffer> name;
    Glib::RefPtr<Gtk::EntryBuffer> address;
    Glib::RefPtr<Gtk::EntryBuffer> propertyOwner;
    Glib::RefPtr<Gtk::EntryBuffer> size;
    Glib::RefPtr<Gtk::EntryBuffer> bedrooms;
    Glib::RefPtr<Gtk::EntryBuffer> bathrooms;
    Glib::RefPtr<Gtk::EntryBuffer> yearBuilt;
    Glib::RefPtr<Gtk::EntryBuffer> roomHeight;
  };

  InlinePropertySection(platform::ProviderContainer& container, Fields fields, PropertyType propertyType,
                        std::function<void(PropertyType)> onTypeChanged,
                        std::function<void(std::shared_ptr<Address>)> onAddressPicked, bool narrow);

  // The host's new type.
  void setPropertyType(PropertyType propertyType);
  [[nodiscard]] AddressTextField& addressField() { return *address_; }

 private:
  PropertyTypeSelector* types_ = nullptr;
  AddressTextField* address_ = nullptr;
};

}  // namespace tessarel
