/*
 * Adds a custom field to a project in two steps: the user first picks a type, then names the field
 * and, for types that need them, lists its options. The picker appears as a bottom sheet or a
 * popover depending on the width, while the form is an overlay dialog. Both report through a
 * completion callback, where an empty value means the user backed out, so a dropped first step
 * ends the flow before the form opens. The form sends its request in a coroutine that may outlast
 * the dialog, so cancellation tokens are checked after each wait before a widget is touched again.
 */
#include "hub/widgets/custom_field_add_flow.h"

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/entry.h>
#include <gtkmm/label.h>
#include <gtkmm/separator.h>
#include <gtkmm/spinner.h>

#include <exception>
#include <utility>
#include <vector>

#include "hub/providers/custom_field_value_rules.h"
#include "hub/providers/custom_fields_notifier.h"
#include "hub/shared/cadix/cadix_metrics.h"
#include "hub/widgets/cadix_popover.h"
#include "hub/widgets/custom_field_editor_popovers.h"
#include "hub/widgets/issue_badges.h"
#include "platform/async/cancellation_scope.h"
#include "platform/async/owned_work.h"
#include "platform/state/provider_container.h"
#include "platform/state/widget_binding.h"
#include "shared/src/errors/exception_text.h"
#include "shared/src/logging/string_logging_extension.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/utils/random_uuid.h"
#include "shared/src/utils/trim_text.h"
#include "shared/src/widgets/box_children.h"
#include "shared/src/widgets/material_icon.h"
#include "shared/src/widgets/modal_bottom_sheet.h"

namespace cadix {

namespace platform = tessarel::platform;
using platform::Future;
using tessarel::CustomFieldOption;
using tessarel::CustomFieldType;
using tessarel::OverlayDialogComplete;
using Field = std::shared_ptr<tessarel::CustomFieldDefinition>;

namespace {

constexpr double kTypePopoverWidth = 240;
constexpr double kTypePopoverHeight = 380;
// Used twice: as the form's minimum width, and with 40 added as the width of the panel around it,
// 360 + 40 = 400.
constexpr int kDialogWidth = 360;

// The colour is read from the current theme when the markup is built, so a glyph already on screen
// keeps its old colour until its widget is built again.
std::string customFieldAddGlyph(CustomFieldType type, int size) {
  const auto& scheme = tessarel::ThemeStyleProvider::currentTheme().colorScheme;
  return tessarel::materialIconMarkup(customFieldTypeGlyph(type), size, scheme.onSurface);
}

// Builds the picker for both presentations. `sheet` selects wider spacing, a larger heading and a
// Cancel button; the popover form gets none of these. Every button holds its own copy of
// `complete`, so the callback stays valid after this function returns.
std::unique_ptr<Gtk::Widget> customFieldTypeList(OverlayDialogComplete<CustomFieldType> complete, bool sheet) {
  auto box = std::make_unique<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, sheet ? 4 : 0);
  box->set_name("custom_field_type_picker");
  box->set_border_width(8);
  auto* heading = Gtk::make_managed<Gtk::Label>();
  heading->set_name("custom_field_type_title");
  heading->set_xalign(0);
  heading->set_markup(sheet ? customFieldSpan("Field type", 255, 600, "large")
                            : customFieldSpan("Field type", 160, 600));
  box->pack_start(*heading, false, false, 4);
  box->pack_start(*Gtk::make_managed<Gtk::Separator>(), false, false);
  for (const CustomFieldType type : customFieldTypeOrder()) {
    auto* row = Gtk::make_managed<Gtk::Button>();
    row->set_name("custom_field_type_" + std::string(type.toJson()));
    row->set_relief(Gtk::RELIEF_NONE);
    auto* line = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 12);
    auto* glyph = Gtk::make_managed<Gtk::Label>();
    glyph->set_markup(customFieldAddGlyph(type, 20));
    line->pack_start(*glyph, false, false);
    auto* label = Gtk::make_managed<Gtk::Label>(customFieldTypeLabel(type));
    label->set_xalign(0);
    line->pack_start(*label, true, true);
    line->set_margin_top(sheet ? 8 : 2);
    line->set_margin_bottom(sheet ? 8 : 2);
    row->add(*line);
    row->signal_clicked().connect([complete, type] { complete(type); });
    box->pack_start(*row, false, false);
  }
  if (sheet) {
    auto* cancel = Gtk::make_managed<Gtk::Button>("Cancel");
    cancel->set_name("custom_field_type_cancel");
    cancel->set_relief(Gtk::RELIEF_NONE);
    // An empty completion is the "no type chosen" answer, which makes addingCustomField stop
    // without opening the form.
    cancel->signal_clicked().connect([complete] { complete(std::nullopt); });
    box->pack_end(*cancel, false, false, 8);
  }
  return box;
}

// The create dialog's content; its scope ends the submission's hold on it when the dialog closes.
class CustomFieldCreateDialog : public Gtk::Box {
 public:
  // Lays out the whole form once, since the type is fixed for the dialog's life. The option list
  // and its entry row are packed only when customFieldNeedsOptions(type_) holds; for other types
  // those member widgets exist but stay unparented and added_ stays empty.
  CustomFieldCreateDialog(platform::ProviderContainer& container, std::string projectId, CustomFieldType type,
                          OverlayDialogComplete<Field> complete)
      : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 12),
        container_(container),
        projectId_(std::move(projectId)),
        type_(type),
        complete_(std::move(complete)) {
    set_name("custom_field_create_dialog");
    set_border_width(20);
    set_size_request(kDialogWidth, -1);
    auto* title = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
    auto* glyph = Gtk::make_managed<Gtk::Label>();
    glyph->set_markup(customFieldAddGlyph(type_, 20));
    title->pack_start(*glyph, false, false);
    auto* heading = Gtk::make_managed<Gtk::Label>();
    heading->set_name("custom_field_create_title");
    heading->set_markup(customFieldSpan("New " + customFieldTypeLabel(type_) + " field", 255, 600, "large"));
    title->pack_start(*heading, false, false);
    pack_start(*title, false, false);

    auto* nameLabel = Gtk::make_managed<Gtk::Label>();
    nameLabel->set_markup(customFieldSpan("Field name", 160));
    nameLabel->set_xalign(0);
    pack_start(*nameLabel, false, false);
    name_.set_name("custom_field_create_name");
    name_.set_placeholder_text("e.g. Priority");
    // Enter in the name field submits only for types without options. For a type with options it
    // does nothing, so the form isn't sent before the user has reached the option list.
    name_.signal_activate().connect([this] {
      if (!customFieldNeedsOptions(type_)) submit();
    });
    // Focus waits for the map signal because during construction the entry is not yet inside a
    // window that could give it focus.
    name_.signal_map().connect([this] { name_.grab_focus(); });
    pack_start(name_, false, false);

    if (customFieldNeedsOptions(type_)) {
      auto* optionsHeading = Gtk::make_managed<Gtk::Label>();
      optionsHeading->set_markup(customFieldSpan("Options", 255, 600));
      optionsHeading->set_xalign(0);
      pack_start(*optionsHeading, false, false);
      options_.set_name("custom_field_create_options");
      pack_start(options_, false, false);
      auto* adding = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
      option_.set_name("custom_field_create_option_entry");
      option_.set_placeholder_text("Add option…");
      option_.signal_activate().connect([this] { addOption(); });
      adding->pack_start(option_, true, true);
      auto* add = Gtk::make_managed<Gtk::Button>("Add");
      add->set_name("custom_field_create_option_add");
      add->set_relief(Gtk::RELIEF_NONE);
      add->signal_clicked().connect([this] { addOption(); });
      adding->pack_start(*add, false, false);
      pack_start(*adding, false, false);
    }

    auto* actions = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
    submit_.set_name("custom_field_create_submit");
    submit_.get_style_context()->add_class("suggested-action");
    submitLabel_.set_text("Create");
    spinner_.set_name("custom_field_create_spinner");
    spinner_.set_size_request(16, 16);
    auto* inside = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 0);
    inside->pack_start(submitLabel_, false, false);
    inside->pack_start(spinner_, false, false);
    // Keeps a show_all on the dialog from revealing the spinner beside the "Create" label;
    // setSubmitting alone decides which of the two is visible.
    spinner_.set_no_show_all(true);
    submit_.add(*inside);
    submit_.signal_clicked().connect([this] { submit(); });
    cancel_.set_label("Cancel");
    cancel_.set_name("custom_field_create_cancel");
    cancel_.set_relief(Gtk::RELIEF_NONE);
    cancel_.signal_clicked().connect([this] { complete_(std::nullopt); });
    // pack_end fills from the right edge, so packing submit first puts it outermost with Cancel to
    // its left.
    actions->pack_end(submit_, false, false);
    actions->pack_end(cancel_, false, false);
    pack_start(*actions, false, false);
  }

  // Asked by the overlay's barrierMayDismiss, so that a click outside cannot close the form while
  // a request is running.
  [[nodiscard]] bool submitting() const { return submitting_; }

 private:
  // Turns the entry's text into an option with a fresh random id. Blank text is ignored and left
  // in the entry; equal labels are accepted, as only the ids tell options apart.
  void addOption() {
    const std::string typed = option_.get_text();
    // The label is a view into `typed`, so that string has to stay alive until the label has been
    // copied into added_.
    const std::string_view label = tessarel::trimUnicodeSpace(typed);
    if (label.empty()) return;
    added_.emplace_back(tessarel::randomUuid(), std::string(label));
    option_.set_text("");
    showOptions();
  }

  // Runs deferred from a row's button, so the list may have shrunk since the click. With two
  // options, a second queued removal of index 1 finds a size of 1 and returns.
  void removeOption(std::size_t index) {
    if (index >= added_.size()) return;
    added_.erase(added_.begin() + static_cast<std::ptrdiff_t>(index));
    showOptions();
  }

  // Rebuilds every row from added_, because widget names and the indices captured by the remove
  // buttons are positions. After removing index 0 of three, the former rows 1 and 2 must come back
  // as 0 and 1.
  void showOptions() {
    tessarel::discardChildren(options_);
    for (std::size_t i = 0; i < added_.size(); ++i) {
      const std::string name = "custom_field_create_option_" + std::to_string(i);
      auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
      row->set_name(name);
      auto* label = Gtk::make_managed<Gtk::Label>();
      label->set_name(name + "_label");
      label->set_markup(customFieldSpan(added_[i].label(), 255));
      label->set_xalign(0);
      row->pack_start(*label, true, true);
      auto* remove = makeCustomFieldIconButton(name + "_remove", "close", "Remove option", 16, 140);
      // The row goes with the list it rebuilds: not inside its own handler.
      remove->signal_clicked().connect([this, i] { platform::runLater(scope_, [this, i] { removeOption(i); }); });
      row->pack_start(*remove, false, false);
      options_.pack_start(*row, false, false);
    }
    // Freshly created GTK 3 widgets are hidden, so rows added after the dialog was shown need this
    // to appear.
    options_.show_all();
  }

  // Reached from the button and from Enter in the name field. The name entry stays active during a
  // request, so the submitting_ test is what stops Enter from sending a second one.
  void submit() {
    const std::string typed = name_.get_text();
    const std::string name(tessarel::trimUnicodeSpace(typed));
    if (name.empty() || submitting_) return;
    setSubmitting(true);
    // Stays empty both for types without options and when none were added, so the notifier gets
    // "no options" rather than an empty list.
    std::optional<std::vector<CustomFieldOption>> options;
    if (customFieldNeedsOptions(type_) && !added_.empty()) options = added_;
    platform::spawn(scope_, creating(this, scope_.token(), std::move(name), std::move(options)));
  }

  // Switches the form between editing and waiting: both buttons are disabled and the spinner takes
  // the label's place. The entries remain editable, but submit() has already copied the name and
  // options, so later typing doesn't change the running request.
  void setSubmitting(bool submitting) {
    submitting_ = submitting;
    submit_.set_sensitive(!submitting);
    cancel_.set_sensitive(!submitting);
    submitLabel_.set_visible(!submitting);
    spinner_.set_visible(submitting);
    if (submitting) {
      spinner_.start();
    } else {
      spinner_.stop();
    }
  }

  // Static, with an explicit `self` and token, because the dialog may be destroyed while the
  // request is pending. After the wait, `self` may be used only once `alive` has been found not
  // cancelled.
  [[nodiscard]] static Future<void> creating(CustomFieldCreateDialog* self, platform::CancellationToken alive,
                                             std::string name, std::optional<std::vector<CustomFieldOption>> options) {
    // The request is a coroutine of its own that takes everything as parameters. These are kept in
    // its frame, so it needs neither the dialog nor the temporary lambda object after the call;
    // only the container must outlive it.
    Future<Field> sending = [](platform::ProviderContainer* container, std::string projectId, CustomFieldType type,
                               std::string name,
                               std::optional<std::vector<CustomFieldOption>> options) -> Future<Field> {
      Future<Field> created = container->notifier(customFieldsProvider(projectId)).createField(type, name, options);
      co_return co_await created;
    }(&self->container_, self->projectId_, self->type_, std::move(name), std::move(options));
    if (const std::exception_ptr failure = co_await platform::failureOf(sending)) {
      // A failure is logged even if the dialog has gone. If it is still open, the form becomes
      // usable again with the name and options intact, ready for another try.
      tessarel::logError("Failed to create custom field: " + tessarel::describeException(failure).text);
      if (!alive.isCancelled()) self->setSubmitting(false);
      co_return;
    }
    // The wait above reported no failure, so get() yields the created field, which completes the
    // dialog.
    if (!alive.isCancelled()) self->complete_(sending.get());
  }

  platform::ProviderContainer& container_;
  std::string projectId_;
  CustomFieldType type_;
  OverlayDialogComplete<Field> complete_;
  Gtk::Entry name_;
  Gtk::Entry option_;
  Gtk::Box options_{Gtk::ORIENTATION_VERTICAL, 2};
  Gtk::Button submit_;
  Gtk::Label submitLabel_;
  Gtk::Spinner spinner_;
  Gtk::Button cancel_;
  // The options in the order they will be sent; the rows in options_ are only a picture of this
  // list and are rebuilt after each change.
  std::vector<CustomFieldOption> added_;
  bool submitting_ = false;
  // Declared last so that it is destroyed first, ending the pending work's hold on the dialog
  // while the other members still exist.
  platform::CancellationScope scope_;
};

// Chains the two steps. `anchor` is a plain pointer that the coroutine doesn't keep alive, which
// is why the token travels with it.
Future<std::optional<Field>> addingCustomField(Gtk::Widget* anchor, platform::CancellationToken alive,
                                               platform::ProviderContainer* container, std::string projectId) {
  Future<std::optional<CustomFieldType>> picking = pickCustomFieldType(*anchor);
  const std::optional<CustomFieldType> type = co_await picking;
  // Stops when no type was picked or when the anchor's scope ended during the wait; the next line
  // dereferences `anchor`, so this test must come first.
  if (!type || alive.isCancelled()) co_return std::nullopt;
  Future<std::optional<Field>> creating = showCreateCustomFieldDialog(*anchor, *container, std::move(projectId), *type);
  co_return co_await creating;
}

}  // namespace

Future<std::optional<CustomFieldType>> pickCustomFieldType(Gtk::Widget& anchor) {
  if (CadixMetrics::isCompact(anchor)) {
    return tessarel::showModalBottomSheet<CustomFieldType>(
        anchor, [](OverlayDialogComplete<CustomFieldType> complete) { return customFieldTypeList(complete, true); },
        {.initialFraction = 0.6, .minFraction = 0.4, .name = "custom_field_type_sheet"});
  }
  return showPopover<CustomFieldType>(
      anchor, [](OverlayDialogComplete<CustomFieldType> complete) { return customFieldTypeList(complete, false); },
      kTypePopoverWidth, kTypePopoverHeight);
}

Future<std::optional<Field>> showCreateCustomFieldDialog(Gtk::Widget& context, platform::ProviderContainer& container,
                                                         std::string projectId, CustomFieldType type) {
  // A shared slot linking the two callbacks below: the builder stores the form's address, and the
  // dismissal test reads it. It starts as null, which counts as dismissible, and it doesn't own
  // the form, which belongs to the returned panel.
  auto dialog = std::make_shared<CustomFieldCreateDialog*>(nullptr);
  return tessarel::showOverlayDialog<Field>(
      context,
      [&container, projectId = std::move(projectId), type, dialog](OverlayDialogComplete<Field> complete) {
        // `projectId` is copied rather than moved here, since captures are const in a lambda that
        // isn't mutable.
        auto content = std::make_unique<CustomFieldCreateDialog>(container, projectId, type, std::move(complete));
        *dialog = content.get();
        return detail::popoverPanel(std::move(content), kDialogWidth + 40, std::nullopt);
      },
      {.barrierMayDismiss = [dialog] { return *dialog == nullptr || !(*dialog)->submitting(); }});
}

Future<std::optional<Field>> showAddCustomFieldFlow(Gtk::Widget& anchor, platform::ProviderContainer& container,
                                                    std::string projectId) {
  // The token comes from the anchor's own scope, tying the flow to that widget: if the scope ends
  // while the picker is open, the result is empty and no form appears.
  return addingCustomField(&anchor, platform::widgetScope(anchor).token(), &container, std::move(projectId));
}

}  // namespace cadix
