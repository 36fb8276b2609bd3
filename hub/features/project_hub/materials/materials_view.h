#pragma once

#include <gtkmm/box.h>

#include <string>

namespace tessarel::platform {
class ProviderContainer;
}

namespace cadix {

class OrderPoolCard;

// Section 04 of a project, materials and procurement: the material schedule, then the project's order pool card in
// the project's currency once its money state is there. Named "MaterialsView". Main loop only; `container` outlives
// the view.
class MaterialsView : public Gtk::Box {
 public:
  MaterialsView(tessarel::platform::ProviderContainer& container, std::string projectId);

 private:
  tessarel::platform::ProviderContainer& container_;
  std::string projectId_;
  OrderPoolCard* pool_ = nullptr;
};

}  // namespace cadix
