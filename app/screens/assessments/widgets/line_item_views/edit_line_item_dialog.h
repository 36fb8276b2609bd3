#pragma once

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/comboboxtext.h>
#include <gtkmm/entry.h>
#include <gtkmm/label.h>
#include <gtkmm/textview.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/screens/assessments/widgets/line_item_views/edit_line_item_form.h"
#include "app/services/line_items/margin_markup_sync.h"
#include "platform/async/cancellation_scope.h"
#include "platform/async/future.h"
#include "platform/json/json_reader.h"
#include "shared/src/models/line_item.h"

namespace tessarel {

namespace platform {
class ProviderContainer;
}
class BusyButton;
class LineItemUnitAutocompleteField;

inline constexpr const char* kEditLineItemFailedLog = "Error updating line item: ";
inline constexpr const char* kEditLineItemFailedUpdatesLog = "Updates that failed: ";
inline constexpr const char* kEditLineItemStackLog = "Stack trace: ";
inline constexpr const char* kEditLineItemRewriteNameLog = "Error rewriting line item name: ";
inline constexpr const char* kEditLineItemRewriteDescriptionLog = "Error rewriting line item description: ";

// The content of "Edit Line Item" ("edit_line_item_dialog"): the form of EditLineItemForm with the unit field, a
// rewrite button beside Name and Description, "Cancel" and "Save Changes". A save with nothing changed closes
// without `save`; a failing check shows its error toast; otherwise the dialog waits on `save` with the patch and
// closes when it succeeds, or logs the failure, shows "Error updating line item: " and the message and is ready
// again. Work it started dies with it. Main loop only; `container` outlives it.
class EditLineItemDialog : public Gtk::Box {
 public:
  using Save = std::function<platform::Future<void>(std::shared_ptr<const LineItem>, Json)>;

  struct Options {
    std::string currencySymbol = "$";
    std::optional<std::string> unitSystem;
    bool fullScreen = false;
  };

  EditLineItemDialog(platform::ProviderContainer& container, std::shared_ptr<const LineItem> item, Options options,
                     Save save, std::function<void()> close);
  ~EditLineItemDialog() override;

  [[nodiscard]] const EditLineItemForm& form() const { return form_; }
  void saveChanges();

 private:
  enum class Field { name, description };

  void refreshBusy();
  void startRewrite(Field field);
  [[nodiscard]] static platform::Future<void> runRewrite(EditLineItemDialog* self, Field field, std::string text,
                                                         platform::CancellationToken token);
  [[nodiscard]] static platform::Future<void> runSave(EditLineItemDialog* self, Json patch,
                                                      platform::CancellationToken token);

  platform::ProviderContainer& container_;
  std::shared_ptr<const LineItem> item_;
  Options options_;
  Save save_;
  std::function<void()> close_;
  EditLineItemForm form_;
  std::unique_ptr<MarginMarkupSync> sync_;
  Gtk::Entry* name_ = nullptr;
  Gtk::TextView* description_ = nullptr;
  LineItemUnitAutocompleteField* unit_ = nullptr;
  Gtk::Entry* margin_ = nullptr;
  Gtk::Entry* markup_ = nullptr;
  Gtk::Entry* discount_ = nullptr;
  Gtk::Label* marginError_ = nullptr;
  Gtk::Label* markupError_ = nullptr;
  Gtk::Label* priceLabel_ = nullptr;
  BusyButton* rewriteName_ = nullptr;
  BusyButton* rewriteDescription_ = nullptr;
  Gtk::Button* closeButton_ = nullptr;
  Gtk::Button* cancel_ = nullptr;
  BusyButton* saveButton_ = nullptr;
  bool fillingTypes_ = false;
  platform::CancellationScope scope_;
};

// Shows the dialog over `context` with the opener's currency symbol and, below 768 wide, full screen.
void showEditLineItemDialog(Gtk::Widget& context, platform::ProviderContainer& container,
                            std::shared_ptr<const LineItem> item, std::optional<std::string> unitSystem,
                            EditLineItemDialog::Save save);

}  // namespace tessarel
