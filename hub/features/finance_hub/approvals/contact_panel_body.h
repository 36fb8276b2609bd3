#pragma once

#include <gtkmm/box.h>

#include <string>

namespace tessarel::platform {
class ProviderContainer;
}

namespace cadix {

struct ContactInspector;

// The contact inspector's body: the CRM contact's chips, its rows (selectable values) and owner notes; a spinner
// while it loads, or the failure with "Retry". Named "ContactInspectorBody". Main loop only; `container` outlives
// the body.
class ContactInspectorBody : public Gtk::Box {
 public:
  ContactInspectorBody(tessarel::platform::ProviderContainer& container, const ContactInspector& request);

 private:
  void build();

  tessarel::platform::ProviderContainer& container_;
  std::string contactId_;
};

}  // namespace cadix
