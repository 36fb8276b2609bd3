#pragma once

#include <gdk/gdk.h>
#include <gtkmm/box.h>
#include <gtkmm/comboboxtext.h>
#include <gtkmm/entry.h>
#include <gtkmm/label.h>
#include <sigc++/connection.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/services/images/damage_item_input_form.h"
#include "platform/async/cancellation_scope.h"
#include "platform/async/future.h"

namespace Gtk {
class Button;
class Window;
}  // namespace Gtk

namespace tessarel {

namespace platform {
class ProviderContainer;
}
class BusyButton;
class DecoratedBox;
class DialogEntryCard;
class MarkdownRichEditor;
class MarkdownRichEditorController;
struct ThemeData;

struct DamageItemInputDialogInputs {
  // The drawn box [x1, y1, x2, y2] in percent of the shown image, when creating from one.
  std::optional<std::vector<double>> boundingBox;
  // The item to edit; none creates.
  std::shared_ptr<const DamageItem> damageItem;
  // Saves the confirmed record. The dialog waits for it with every control disabled, closes once it succeeded, and
  // takes the entry back after a failure, which the saver shows. None: a confirm answers at once.
  std::function<platform::Future<void>(DamageItemData)> save;
};

// The form of one damage item, new or edited: name and description (each with an AI rewrite), type, cause,
// severity, payout type and materials. A confirm hands the record to the inputs' `save` and waits for it, then to
// `onConfirm`; a cancel calls `onCancel`, and the caller closes it. Wide, it is a card that enters scaled and faded
// and runs that back before either callback; narrow, a full page that answers at once. While a rewrite runs the
// name, the rewrite buttons, cancel and confirm wait (the keys too); while the save runs, everything does. Widget
// names: "damage_item_input_dialog" and its "_title", "_subtitle",
// "_area", "_hint", "_name", "_name_error", "_rewrite_name", "_description", "_rewrite_description", "_type",
// "_cause", "_severity", "_payout", "_materials", "_close", "_cancel", "_confirm". Work it started dies with it.
// Main loop only; `container` outlives it.
class DamageItemInputDialog : public Gtk::Box {
 public:
  DamageItemInputDialog(platform::ProviderContainer& container, DamageItemInputDialogInputs inputs, bool narrow,
                        std::function<void()> onCancel, std::function<void(DamageItemData)> onConfirm);
  ~DamageItemInputDialog() override;

  // Escape and Enter of `window` reach the dialog before its focused control, while the focus is inside it.
  void takeKeysOf(Gtk::Window& window);
  // The entry, forwards; nothing on a narrow page.
  void startEntry();

  void confirm();
  void cancel();
  void rewriteName();
  void rewriteDescription();

  [[nodiscard]] bool rewriting() const;
  [[nodiscard]] bool saving() const { return saving_; }
  [[nodiscard]] bool narrow() const { return narrow_; }
  // Null on a narrow page.
  [[nodiscard]] DialogEntryCard* entryCard() { return entry_; }
  [[nodiscard]] MarkdownRichEditorController& descriptionController() { return *description_; }
  // The values as the form holds them now.
  [[nodiscard]] DamageItemFormValues values() const;

 private:
  enum class Field { name, description };
  void build(const DamageItemFormValues& initial, bool editing, const std::optional<std::string>& area);
  void applyTheme(const ThemeData& theme);
  void startRewrite(Field field);
  void setRewriting(std::optional<Field> field);
  void setSaving(bool saving);
  [[nodiscard]] static platform::Future<void> runSave(DamageItemInputDialog* self, DamageItemData data,
                                                      platform::CancellationToken token);
  void answer(std::function<void()> callback);
  [[nodiscard]] bool onWindowKey(GdkEventKey* event);
  [[nodiscard]] static platform::Future<void> runRewrite(DamageItemInputDialog* self, Field field, std::string text,
                                                         platform::CancellationToken token);

  platform::ProviderContainer& container_;
  bool narrow_;
  std::function<void()> onCancel_;
  std::function<void(DamageItemData)> onConfirm_;
  std::function<platform::Future<void>(DamageItemData)> save_;
  std::unique_ptr<MarkdownRichEditorController> description_;
  DialogEntryCard* entry_ = nullptr;
  DecoratedBox* card_ = nullptr;
  DecoratedBox* iconTile_ = nullptr;
  DecoratedBox* areaBadge_ = nullptr;
  DecoratedBox* hintBox_ = nullptr;
  Gtk::Label* title_ = nullptr;
  Gtk::Label* subtitle_ = nullptr;
  Gtk::Label* area_ = nullptr;
  Gtk::Label* hint_ = nullptr;
  Gtk::Label* nameError_ = nullptr;
  std::vector<Gtk::Label*> fieldLabels_;
  Gtk::Entry* name_ = nullptr;
  Gtk::Entry* materials_ = nullptr;
  Gtk::ComboBoxText* type_ = nullptr;
  Gtk::ComboBoxText* cause_ = nullptr;
  Gtk::ComboBoxText* severity_ = nullptr;
  Gtk::ComboBoxText* payout_ = nullptr;
  MarkdownRichEditor* editor_ = nullptr;
  BusyButton* rewriteName_ = nullptr;
  BusyButton* rewriteDescription_ = nullptr;
  Gtk::Button* close_ = nullptr;
  Gtk::Button* cancel_ = nullptr;
  Gtk::Button* confirm_ = nullptr;
  std::optional<Field> rewriting_;
  bool saving_ = false;
  bool answered_ = false;
  sigc::connection keys_;
  platform::CancellationScope scope_;
};

// Shows the dialog over the nearest overlay above `context`, a full page at a mobile width, and a tap outside does
// not close it. Completes after it has closed: with the record on confirm, none on cancel (and when its window
// goes). Fails as showOverlayDialog without an overlay.
[[nodiscard]] platform::Future<std::optional<DamageItemData>> showDamageItemInputDialog(
    Gtk::Widget& context, platform::ProviderContainer& container, DamageItemInputDialogInputs inputs);

}  // namespace tessarel
