#pragma once

#include <gtkmm/box.h>

#include <memory>

#include "platform/async/cancellation_scope.h"

namespace Gtk {
class ComboBoxText;
class Label;
}  // namespace Gtk

namespace tessarel {
class BusyButton;
class FormField;
namespace platform {
class ProviderContainer;
}  // namespace platform
}  // namespace tessarel

namespace cadix {

class CadixProfileEditor;

// The stand-alone module's page "/profile": "Profile Settings", the signed-in user's avatar, name and e-mail (which
// follow the user), "User ID", then the names, phone with its dialling code, country, address, postcode, the tax
// number and the description, filled once from the user signed in when it opens, and "Save Changes", off while it
// saves or a country's defaults load. A save goes through the authentication controller and goes back. Named
// "ProfileScreen". Main loop only; work that ends after the page went changes nothing.
class CadixProfileScreen : public Gtk::Box {
 public:
  explicit CadixProfileScreen(tessarel::platform::ProviderContainer& container);
  ~CadixProfileScreen() override;

 private:
  void showUser();
  void countryChanged();
  void save();
  void refreshSaveButton();

  tessarel::platform::ProviderContainer& container_;
  std::shared_ptr<CadixProfileEditor> editor_;
  bool saving_ = false;
  // Managed by the page.
  Gtk::Box* header_ = nullptr;
  Gtk::Label* userId_ = nullptr;
  tessarel::FormField* taxNumber_ = nullptr;
  Gtk::ComboBoxText* countryChoice_ = nullptr;
  tessarel::BusyButton* saveButton_ = nullptr;
  tessarel::platform::CancellationScope scope_;
};

}  // namespace cadix
