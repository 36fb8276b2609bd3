#pragma once

#include <gtkmm/box.h>
#include <gtkmm/comboboxtext.h>
#include <gtkmm/entry.h>
#include <gtkmm/label.h>
#include <gtkmm/textview.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "app/screens/assessments/widgets/line_item_views/add_line_item_form.h"
#include "app/services/line_items/margin_markup_sync.h"
#include "platform/async/cancellation_scope.h"
#include "platform/async/future.h"
#include "shared/src/models/line_item.h"

namespace tessarel {

namespace platform {
class ProviderContainer;
}
class BusyButton;

// The content of "Add New Line Item" ("add_line_item_dialog"): the form of AddLineItemForm, validated only on
// "Add Item", with a cost preview that follows every keystroke and, under a parent, how the parent's cost changes.
// Number fields take digits and one point alone. "Add Item" closes the dialog first and then hands the item to
// `add`. Each rewrite button sends its field to the rewrite service (a blank one only warns); a failure is quiet.
// Work it started dies with it. Main loop only; `container` outlives it.
class AddLineItemDialog : public Gtk::Box {
 public:
  struct Options {
    std::string currencySymbol = "$";
    std::optional<std::string> unitSystem;
    std::shared_ptr<const LineItem> parent;
    bool fullScreen = false;
  };

  AddLineItemDialog(platform::ProviderContainer& container, Options options, std::function<void(LineItem)> add,
                    std::function<void()> close);
  ~AddLineItemDialog() override;

  [[nodiscard]] const AddLineItemForm& form() const { return form_; }
  void submit();
  void rewriteName();
  void rewriteDescription();

 private:
  enum class Field { name, description };

  void refresh();
  void showErrors(const AddLineItemForm::Errors& errors);
  void setRewriting(std::optional<Field> field);
  void startRewrite(Field field);
  [[nodiscard]] static platform::Future<void> runRewrite(AddLineItemDialog* self, Field field, std::string text,
                                                         platform::CancellationToken token);
  // `key` names the field's error label, which shows why a key was refused.
  Gtk::Entry* numberEntry(std::string AddLineItemForm::*field, const std::string& name, const std::string& key);
  void showError(const std::string& key, const std::optional<std::string>& message);

  platform::ProviderContainer& container_;
  Options options_;
  std::function<void(LineItem)> add_;
  std::function<void()> close_;
  AddLineItemForm form_;
  std::unique_ptr<MarginMarkupSync> sync_;
  Gtk::Entry* name_ = nullptr;
  Gtk::TextView* description_ = nullptr;
  Gtk::Entry* margin_ = nullptr;
  Gtk::Entry* markup_ = nullptr;
  Gtk::ComboBoxText* unit_ = nullptr;
  Gtk::ComboBoxText* type_ = nullptr;
  Gtk::Label* priceLabel_ = nullptr;
  BusyButton* rewriteName_ = nullptr;
  BusyButton* rewriteDescription_ = nullptr;
  Gtk::Label* cost_ = nullptr;
  Gtk::Label* before_ = nullptr;
  Gtk::Label* after_ = nullptr;
  Gtk::Label* change_ = nullptr;
  std::map<std::string, Gtk::Label*> errors_;
  bool filling_ = false;
  platform::CancellationScope scope_;
};

// Shows the dialog over `context` with the opener's currency symbol (the overlay may sit outside its scope) and,
// below 768 wide, full screen.
void showAddLineItemDialog(Gtk::Widget& context, platform::ProviderContainer& container,
                           std::optional<std::string> unitSystem, std::shared_ptr<const LineItem> parent,
                           std::function<void(LineItem)> add);

}  // namespace tessarel
