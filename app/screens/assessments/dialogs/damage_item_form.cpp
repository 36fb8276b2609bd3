/*
 * Lets the user edit the fields of a damage item and passes them to the caller's request. The
 * constructor loads the widgets from the initial data and data() reads them back, so the combo box
 * ids written by the one must be ids the other can parse. submit() disables the form and spawns
 * send(), which waits for the request and then either closes the dialog or enables the form again.
 * The cancellation scope guards that wait: once it is cancelled, send() leaves the form alone.
 */
#include "app/screens/assessments/dialogs/damage_item_form.h"

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/comboboxtext.h>
#include <gtkmm/entry.h>
#include <gtkmm/label.h>
#include <gtkmm/spinner.h>

#include <utility>

#include "app/screens/assessments/widgets/run_menu/dialog_card.h"
#include "platform/async/cancellation_scope.h"
#include "platform/async/owned_work.h"
#include "shared/src/theme/app_shape.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/widgets/decorated_box.h"
#include "shared/src/widgets/overlay_dialog.h"
#include "shared/src/widgets/styled_markup.h"

namespace tessarel {

namespace {

// The id of the "Not chosen" rows, standing for an empty optional. data() compares against it, so
// it must differ from the JSON text of each cause and payout type.
constexpr const char* kNone = "none";

// The fields and buttons are members rather than managed widgets, so data(), setBusy() and the
// handlers can reach them for as long as the form exists.
class DamageItemForm : public DecoratedBox {
 public:
  DamageItemForm(DamageItemFormOptions options, std::function<void()> close)
      : DecoratedBox(BoxDecoration{}), options_(std::move(options)), close_(std::move(close)) {
    // Read once, so the form keeps the colours of the theme it opened with.
    const ThemeData& theme = ThemeStyleProvider::currentTheme();
    setDecoration(
        BoxDecoration{.color = theme.colorScheme.surface,
                      .radius = AppShape::mdBorder,
                      .shadows = {BoxShadow{.color = theme.colorScheme.shadow.withOpacity(0.24), .blurRadius = 10}}});
    set_name("damage_item_form");
    set_orientation(Gtk::ORIENTATION_VERTICAL);
    set_size_request(420, -1);
    column_.set_margin_start(24);
    column_.set_margin_end(24);
    column_.set_margin_top(20);
    column_.set_margin_bottom(20);
    auto* title = Gtk::make_managed<Gtk::Label>();
    title->set_markup(styledText(options_.title, theme.textTheme.titleLarge, theme.colorScheme.onSurface));
    title->set_xalign(0);
    column_.pack_start(*title, Gtk::PACK_SHRINK);

    // Must refer to the member: the parameter `options` has already been moved from.
    const DamageItemData& initial = options_.initial;
    addEntry(name_, "name", "Name", initial.name);
    addEntry(description_, "description", "Description", initial.description);
    // The row's id is the JSON text and its label the readable name. There is no "Not chosen" row
    // here, because the damage type is not optional. Causes and payout types below use the JSON
    // text for both.
    for (DamageType type : DamageType::values()) type_.append(std::string(type.toJson()), type.toString());
    // Comes after the rows are added, since set_active_id can only select an id that is already in
    // the list.
    type_.set_active_id(std::string(initial.damageType.toJson()));
    addField(type_, "type", "Damage type");
    cause_.append(kNone, "Not chosen");
    for (DamageCause cause : DamageCause::values())
      cause_.append(std::string(cause.toJson()), std::string(cause.toJson()));
    cause_.set_active_id(initial.damageCause ? std::string(initial.damageCause->toJson()) : kNone);
    addField(cause_, "cause", "Damage cause");
    addEntry(severity_, "severity", "Severity", initial.severity);
    addEntry(materials_, "materials", "Materials", initial.materials.value_or(""));
    payout_.append(kNone, "Not chosen");
    for (PolicyPayoutType payout : PolicyPayoutType::values()) {
      payout_.append(std::string(payout.toJson()), std::string(payout.toJson()));
    }
    payout_.set_active_id(initial.policyPayoutType ? std::string(initial.policyPayoutType->toJson()) : kNone);
    addField(payout_, "payout", "Policy payout type");

    auto* actions = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
    actions->set_halign(Gtk::ALIGN_END);
    actions->set_margin_top(8);
    spinner_.set_name("damage_item_form_spinner");
    cancel_.set_name("damage_item_form_cancel");
    cancel_.set_relief(Gtk::RELIEF_NONE);
    cancel_.signal_clicked().connect([this] { close_(); });
    submit_.set_name("damage_item_form_submit");
    submit_.get_style_context()->add_class("suggested-action");
    submit_.signal_clicked().connect([this] { submit(); });
    actions->pack_start(spinner_, Gtk::PACK_SHRINK);
    actions->pack_start(cancel_, Gtk::PACK_SHRINK);
    actions->pack_start(submit_, Gtk::PACK_SHRINK);
    column_.pack_start(*actions, Gtk::PACK_SHRINK);
    pack_start(column_, Gtk::PACK_SHRINK);
    show_all();
    // Must follow show_all, which would otherwise leave the idle spinner visible.
    spinner_.hide();
  }

  // Takes the texts as typed, without trimming or checking them.
  [[nodiscard]] DamageItemData data() const {
    DamageItemData data;
    data.name = name_.get_text();
    data.description = description_.get_text();
    data.damageType = DamageType::fromString(std::string(type_.get_active_id()));
    const std::string cause = cause_.get_active_id();
    if (cause != kNone) data.damageCause = DamageCause::fromString(cause);
    data.severity = severity_.get_text();
    const std::string materials = materials_.get_text();
    // The constructor shows missing materials as an empty entry, and this turns an empty entry
    // back into none. Materials that were an empty string at the start therefore come back as none
    // too.
    if (!materials.empty()) data.materials = materials;
    const std::string payout = payout_.get_active_id();
    if (payout != kNone) data.policyPayoutType = PolicyPayoutType::fromString(payout);
    return data;
  }

 private:
  // Appends the caption and then the field, so the order of the calls in the constructor is the
  // order on screen. The key completes the widget name: "severity" gives
  // "damage_item_form_severity".
  void addField(Gtk::Widget& field, const std::string& key, const std::string& caption) {
    field.set_name("damage_item_form_" + key);
    auto* label = Gtk::make_managed<Gtk::Label>(caption);
    label->set_xalign(0);
    column_.pack_start(*label, Gtk::PACK_SHRINK);
    column_.pack_start(field, Gtk::PACK_SHRINK);
  }
  void addEntry(Gtk::Entry& entry, const std::string& key, const std::string& caption, const std::string& text) {
    entry.set_text(text);
    addField(entry, key, caption);
  }

  // The column holds the buttons as well as the fields, so neither "Cancel" nor a second "Save"
  // can be clicked while a request runs.
  void setBusy(bool busy) {
    column_.set_sensitive(!busy);
    spinner_.set_visible(busy);
    if (busy) {
      spinner_.start();
    } else {
      spinner_.stop();
    }
  }

  void submit() {
    // Without a request to run, saving just closes the form and the entry goes nowhere.
    if (!options_.onSubmit) {
      close_();
      return;
    }
    // Goes before the spawn, so that should the request fail at once, the setBusy(false) in send()
    // still comes last and the form does not stay disabled.
    setBusy(true);
    // The fields are read and onSubmit is called here, within the click; send() receives only the
    // resulting future.
    platform::spawn(scope_, send(*this, scope_.token(), options_.onSubmit(data())));
  }

  // The form lives as long as the dialog shows; a window gone meanwhile cancels the scope.
  [[nodiscard]] static platform::Future<void> send(DamageItemForm& self, platform::CancellationToken token,
                                                   platform::Future<void> request) {
    // Takes the failure as a value instead of letting it throw, so both outcomes pass the
    // cancellation check below.
    std::exception_ptr failure = co_await platform::failureOf(std::move(request));
    // Has to stay ahead of any use of `self`: after a cancellation the form may no longer exist.
    if (token.isCancelled()) co_return;
    if (!failure) {
      // Closing may destroy the form, so nothing of `self` may be used after this call.
      self.close_();
      co_return;
    }
    self.setBusy(false);
  }

  DamageItemFormOptions options_;
  std::function<void()> close_;
  Gtk::Box column_{Gtk::ORIENTATION_VERTICAL, 6};
  Gtk::Entry name_, description_, severity_, materials_;
  Gtk::ComboBoxText type_, cause_, payout_;
  Gtk::Spinner spinner_;
  Gtk::Button cancel_{"Cancel"};
  Gtk::Button submit_{"Save"};
  // Declared last and so destroyed first, while the other members still exist. New members belong
  // above it.
  platform::CancellationScope scope_;
};

}  // namespace

// The form's data has no empty state for the name, description, severity and type, so missing
// texts become empty and a missing type becomes impact. Saving such an item unchanged submits
// those values. Cause, materials and payout type stay optional and pass through as they are.
DamageItemData damageItemDataOf(const DamageItem& item) {
  DamageItemData data;
  data.name = item.name.value_or("");
  data.description = item.description.value_or("");
  data.damageType = item.damageType.value_or(DamageType::impact);
  data.damageCause = item.damageCause;
  data.severity = item.severity.value_or("");
  data.materials = item.materials;
  data.policyPayoutType = item.policyPayoutType;
  return data;
}

platform::Future<void> showDamageItemForm(Gtk::Widget& context, DamageItemFormOptions options) {
  OverlayDialogBuilder<bool> builder = [options = std::move(options)](OverlayDialogComplete<bool> complete) {
    // "Cancel" and a successful save complete with the same nullopt, so a caller waiting for the
    // dialog cannot tell them apart; onSubmit is where it learns of a save.
    return std::make_unique<DamageItemForm>(options, [complete] { complete(std::nullopt); });
  };
  platform::Future<std::optional<bool>> shown =
      showOverlayDialog<bool>(context, std::move(builder), OverlayDialogOptions{.barrierDismissible = false});
  co_await shown;
}

}  // namespace tessarel
