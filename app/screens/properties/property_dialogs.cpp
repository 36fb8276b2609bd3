#include "app/screens/properties/property_dialogs.h"

#include <gtkmm/button.h>
#include <gtkmm/comboboxtext.h>
#include <gtkmm/entry.h>
#include <gtkmm/label.h>
#include <gtkmm/scrolledwindow.h>

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "app/screens/assessments/widgets/run_menu/dialog_card.h"
#include "app/screens/properties/property_list_rules.h"
#include "app/services/providers/property_edit_changes.h"
#include "app/services/providers/property_list_filters.h"
#include "app/widgets/context_extensions.h"
#include "app/widgets/layouts/assessment_view_parts.h"
#include "app/widgets/navigation/material_icon.h"
#include "platform/async/owned_work.h"
#include "platform/state/provider_container.h"
#include "shared/src/models/property.h"
#include "shared/src/theme/theme_data.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/widgets/decorated_box.h"
#include "shared/src/widgets/overlay_dialog.h"
#include "shared/src/widgets/theme_follower.h"
#include "shared/src/widgets/toast.h"

namespace tessarel {
namespace {

using Choices = std::vector<std::pair<std::string, std::string>>;

const Choices kTypeChoices = {
    {"all", "All Types"}, {"residential", "Residential"}, {"commercial", "Commercial"}, {"industrial", "Industrial"}};
const Choices kStatusChoices = {{"all", "All Statuses"},
                                {"active", "Active"},
                                {"pending", "Pending Assessment"},
                                {"completed", "Assessment Completed"}};

Gtk::Box* labelled(const std::string& label, Gtk::Widget& field) {
  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 4);
  auto* caption = Gtk::make_managed<Gtk::Label>(label);
  caption->set_xalign(0);
  column->pack_start(*caption, false, false);
  column->pack_start(field, false, false);
  return column;
}

Gtk::ComboBoxText* choiceField(const std::string& name, const Choices& choices, const std::string& current) {
  auto* combo = Gtk::make_managed<Gtk::ComboBoxText>();
  combo->set_name(name);
  for (const auto& [value, text] : choices) combo->append(value, text);
  combo->set_active_id(current);
  return combo;
}

Gtk::Box* actionRow() {
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  row->set_halign(Gtk::ALIGN_END);
  return row;
}

Gtk::Button* actionButton(Gtk::Box& row, const std::string& name, const std::string& label, const char* style) {
  auto* button = Gtk::make_managed<Gtk::Button>(label);
  button->set_name(name);
  if (style) button->get_style_context()->add_class(style);
  row.pack_start(*button, false, false);
  return button;
}

// Whether the dialog still shows, for the writes that end after it closed.
using Shown = std::shared_ptr<bool>;

// The dialog's host, the screen that opened it, while it lives: the success toast outlives the dialog.
struct Host {
  Gtk::Widget* widget;
  Shown alive;
};

// `owner` is the scope the write runs under: held here, as closing the dialog drops the button that held it.
platform::Future<void> runWrite(std::shared_ptr<platform::CancellationScope> owner, Gtk::Widget* card, Shown shown,
                                Host host, platform::Future<PropertyWriteOutcome> writing,
                                OverlayDialogComplete<bool> complete) {
  const PropertyWriteOutcome outcome = co_await writing;
  if (!*shown) co_return;
  if (!outcome.saved) {
    (void)showToast(*card, outcome.message, {.severity = UserNotificationSeverity::error});
    co_return;
  }
  *shown = false;
  complete(true);
  if (!*host.alive) co_return;
  (void)showToast(*host.widget, outcome.message,
                  {.severity = outcome.message == kPropertyDeletedMessage ? UserNotificationSeverity::info
                                                                          : UserNotificationSeverity::success});
}

}  // namespace

void fillWindow(DecoratedBox& card) {
  card.set_halign(Gtk::ALIGN_FILL);
  card.set_valign(Gtk::ALIGN_FILL);
  card.set_size_request(-1, -1);
  // After the card's own follower, so the page's face wins on a theme change too.
  followScreenTheme(
      card, [&card](const ThemeData& theme) { card.setDecoration(BoxDecoration{.color = theme.colorScheme.surface}); });
}

OverlayDialogPlacement dialogPlacement(bool narrow) {
  return narrow ? OverlayDialogPlacement::anchored : OverlayDialogPlacement::center;
}

platform::Future<void> whenDialogCloses(platform::Future<std::optional<bool>> shown) { (void)co_await shown; }

std::shared_ptr<bool> trackShown(Gtk::Widget& card) {
  auto shown = std::make_shared<bool>(true);
  // A key of its own: a widget may be tracked by several dialogs at once.
  const std::string key = "shown_" + std::to_string(reinterpret_cast<std::uintptr_t>(shown.get()));
  card.set_data(Glib::Quark(key), new std::shared_ptr<bool>(shown), [](void* held) {
    auto* flag = static_cast<std::shared_ptr<bool>*>(held);
    **flag = false;
    delete flag;
  });
  return shown;
}

platform::Future<void> showPropertyFilterDialog(Gtk::Widget& context, platform::ProviderContainer& container) {
  OverlayDialogBuilder<bool> builder = [&container](OverlayDialogComplete<bool> complete) {
    DialogCard made = makeDialogCard("property_filter_dialog");
    const ThemeData& theme = ThemeStyleProvider::currentTheme();
    made.body->pack_start(*makeStyledLabel("Filter Properties", theme.textTheme.titleLarge, theme.colorScheme.onSurface,
                                           "property_filter_dialog_title"),
                          false, false);
    auto* type = choiceField("property_filter_type", kTypeChoices, container.read(propertyTypeFilterProvider));
    auto* status = choiceField("property_filter_status", kStatusChoices, container.read(propertyStatusFilterProvider));
    type->signal_changed().connect(
        [&container, type] { container.notifier(propertyTypeFilterProvider).set(type->get_active_id().raw()); });
    status->signal_changed().connect(
        [&container, status] { container.notifier(propertyStatusFilterProvider).set(status->get_active_id().raw()); });
    made.body->pack_start(*labelled("Property Type", *type), false, false);
    made.body->pack_start(*labelled("Status", *status), false, false);
    Gtk::Box* row = actionRow();
    actionButton(*row, "property_filter_reset", "Reset", nullptr)->signal_clicked().connect([&container, complete] {
      container.notifier(propertyTypeFilterProvider).set("all");
      container.notifier(propertyStatusFilterProvider).set("all");
      complete(true);
    });
    actionButton(*row, "property_filter_apply", "Apply", "suggested-action")->signal_clicked().connect([complete] {
      complete(true);
    });
    made.body->pack_start(*row, false, false);
    made.card->set_size_request(360, -1);
    made.card->show_all();
    return std::unique_ptr<Gtk::Widget>(std::move(made.card));
  };
  return whenDialogCloses(showOverlayDialog<bool>(context, std::move(builder)));
}

platform::Future<void> showDeletePropertyDialog(Gtk::Widget& context, platform::ProviderContainer& container,
                                                std::shared_ptr<Property> property) {
  auto scope = std::make_shared<platform::CancellationScope>();
  const Host host{&context, trackShown(context)};
  OverlayDialogBuilder<bool> builder = [&container, property, scope, host](OverlayDialogComplete<bool> complete) {
    DialogCard made = makeDialogCard("delete_property_dialog");
    const Shown shown = trackShown(*made.card);
    const ThemeData& theme = ThemeStyleProvider::currentTheme();
    made.body->pack_start(*makeStyledLabel("Delete Property", theme.textTheme.titleLarge, theme.colorScheme.onSurface,
                                           "delete_property_dialog_title"),
                          false, false);
    auto* question = makeStyledLabel(deletePropertyQuestion(*property), theme.textTheme.bodyMedium,
                                     theme.colorScheme.onSurfaceVariant, "delete_property_dialog_message");
    question->set_line_wrap(true);
    question->set_max_width_chars(48);
    made.body->pack_start(*question, false, false);
    Gtk::Box* row = actionRow();
    actionButton(*row, "delete_property_cancel", "Cancel", nullptr)->signal_clicked().connect([complete] {
      complete(std::nullopt);
    });
    Gtk::Widget* card = made.card.get();
    actionButton(*row, "delete_property_confirm", "Delete", "destructive-action")
        ->signal_clicked()
        .connect([&container, property, shown, scope, complete, card, host] {
          platform::spawn(*scope,
                          runWrite(scope, card, shown, host, deletePropertyFromDialog(container, property), complete));
        });
    made.body->pack_start(*row, false, false);
    made.card->show_all();
    return std::unique_ptr<Gtk::Widget>(std::move(made.card));
  };
  platform::Future<std::optional<bool>> closed = showOverlayDialog<bool>(context, std::move(builder));
  return whenDialogCloses(std::move(closed));
}

platform::Future<void> showEditPropertyDialog(Gtk::Widget& context, platform::ProviderContainer& container,
                                              std::shared_ptr<Property> property) {
  auto scope = std::make_shared<platform::CancellationScope>();
  const Host host{&context, trackShown(context)};
  const bool narrow = isMobile(context);
  OverlayDialogBuilder<bool> builder = [&container, property, scope, host,
                                        narrow](OverlayDialogComplete<bool> complete) {
    DialogCard made = makeDialogCard("edit_property_dialog");
    const Shown shown = trackShown(*made.card);
    const ThemeData& theme = ThemeStyleProvider::currentTheme();
    auto* top = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
    if (narrow) {
      fillWindow(*made.card);
      auto* close = makeIconButton("edit_property_close", "close", "Close");
      close->signal_clicked().connect([complete] { complete(std::nullopt); });
      top->pack_start(*close, false, false);
    }
    top->pack_start(*makeStyledLabel("Edit Property", theme.textTheme.titleLarge, theme.colorScheme.onSurface,
                                     "edit_property_dialog_title"),
                    false, false);
    made.body->pack_start(*top, false, false);
    const PropertyEditTexts texts = PropertyEditTexts::of(*property);
    struct Field {
      const char* name;
      const char* label;
      std::string text;
    };
    const std::array<Field, 6> fields = {{{"edit_property_name", "Property Name", texts.name},
                                          {"edit_property_address", "Address", texts.address},
                                          {"edit_property_owner", "Property Owner", texts.propertyOwner},
                                          {"edit_property_insurer", "Insurer", texts.insurer},
                                          {"edit_property_policy", "Policy Number", texts.policyNumber},
                                          {"edit_property_year", "Year Built", texts.yearBuilt}}};
    auto entries = std::make_shared<std::array<Gtk::Entry*, 6>>();
    auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 12);
    for (std::size_t i = 0; i < fields.size(); ++i) {
      auto* entry = Gtk::make_managed<Gtk::Entry>();
      entry->set_name(fields[i].name);
      entry->set_placeholder_text(fields[i].label);
      entry->set_text(fields[i].text);
      entry->set_width_chars(40);
      if (i == 5) entry->set_input_purpose(Gtk::INPUT_PURPOSE_NUMBER);
      (*entries)[i] = entry;
      column->pack_start(*labelled(fields[i].label, *entry), false, false);
    }
    auto* scroller = Gtk::make_managed<Gtk::ScrolledWindow>();
    scroller->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
    scroller->set_propagate_natural_height(!narrow);
    if (!narrow) scroller->set_max_content_height(480);
    scroller->add(*column);
    made.body->pack_start(*scroller, true, true);
    Gtk::Box* row = actionRow();
    actionButton(*row, "edit_property_cancel", "Cancel", nullptr)->signal_clicked().connect([complete] {
      complete(std::nullopt);
    });
    Gtk::Widget* card = made.card.get();
    actionButton(*row, "edit_property_save", "Save", "suggested-action")
        ->signal_clicked()
        .connect([&container, property, shown, scope, complete, card, entries, host] {
          const auto text = [&entries](std::size_t i) { return (*entries)[i]->get_text().raw(); };
          PropertyEditTexts edited{text(0), text(1), text(2), text(3), text(4), text(5)};
          platform::spawn(*scope, runWrite(scope, card, shown, host,
                                           savePropertyEdits(container, property, std::move(edited)), complete));
        });
    made.body->pack_start(*row, false, false);
    made.card->show_all();
    return std::unique_ptr<Gtk::Widget>(std::move(made.card));
  };
  return whenDialogCloses(
      showOverlayDialog<bool>(context, std::move(builder), OverlayDialogOptions{.placement = dialogPlacement(narrow)}));
}

}  // namespace tessarel
