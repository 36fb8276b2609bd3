#pragma once

#include <gtkmm/box.h>
#include <gtkmm/entry.h>

#include <functional>
#include <memory>
#include <string>

namespace tessarel::platform {
class ProviderContainer;
}

namespace cadix {

class CadixButton;
class VariationRaiseController;

// The raise form of the variation register: "New variation" with its DRAFT chip, the title ("variation_title") and
// the two dollar deltas ("variation_cost", "variation_revenue"), "Cancel" ("variation_cancel", calls `onDone`) and
// "Raise variation" ("variation_raise", "Raising…" and disabled while the raise runs). The texts and the raise are
// the project's raise controller's, which a form made again binds too. A raised variation calls `onDone`; a refused
// or failed one keeps the text. Named "variation_form". Main loop only; `container` outlives the form.
class VariationForm : public Gtk::Box {
 public:
  VariationForm(tessarel::platform::ProviderContainer& container, std::string projectId, std::function<void()> onDone);
  ~VariationForm() override;

 private:
  void showSaving();

  VariationRaiseController* controller_ = nullptr;
  std::function<void()> onDone_;
  // The raises that had gone through when the form was made.
  int raisesBefore_ = 0;
  Gtk::Entry title_;
  Gtk::Entry cost_;
  Gtk::Entry revenue_;
  CadixButton* raise_ = nullptr;
};

}  // namespace cadix
