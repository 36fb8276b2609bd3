/*
 * Builds the modal dialogs that filter, delete and edit properties and that add contacts and users
 * to one. Each show function hands showOverlayDialog a builder, which makes a card, wires its
 * buttons to `complete` and returns the card; completing with nullopt means the dialog was left
 * without an answer. Delete, edit and add-contact start their write from a button through
 * runWrite, which keeps the dialog open on failure and closes it on success. The add-user dialog
 * writes nothing itself and passes its pick to a callback. Coroutines may resume after their card
 * is gone, so they test a flag from trackShown before touching widgets.
 */
#include "app/screens/properties/property_dialogs.h"

#include <gtkmm/button.h>
#include <gtkmm/comboboxtext.h>
#include <gtkmm/entry.h>
#include <gtkmm/label.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/spinner.h>

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "app/screens/assessments/widgets/run_menu/dialog_card.h"
#include "app/screens/properties/property_list_rules.h"
#include "app/services/providers/property_contacts.h"
#include "app/services/providers/property_edit_changes.h"
#include "app/services/providers/property_list_filters.h"
#include "app/services/providers/property_team.h"
#include "platform/async/owned_work.h"
#include "platform/state/provider_container.h"
#include "shared/src/models/property.h"
#include "shared/src/models/user_role.h"
#include "shared/src/theme/theme_data.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/widgets/assessment_view_parts.h"
#include "shared/src/widgets/box_children.h"
#include "shared/src/widgets/context_extensions.h"
#include "shared/src/widgets/decorated_box.h"
#include "shared/src/widgets/material_icon.h"
#include "shared/src/widgets/overlay_dialog.h"
#include "shared/src/widgets/theme_follower.h"
#include "shared/src/widgets/toast.h"

namespace tessarel {
namespace {

using Choices = std::vector<std::pair<std::string, std::string>>;

// The first of each pair is the id kept in the filter provider, the second the text shown. "all"
// has to stay an entry here and in kStatusChoices, as Reset writes that id to both providers.
const Choices kTypeChoices = {
    {"all", "All Types"}, {"residential", "Residential"}, {"commercial", "Commercial"}, {"industrial", "Industrial"}};
const Choices kStatusChoices = {{"all", "All Statuses"},
                                {"active", "Active"},
                                {"pending", "Pending Assessment"},
                                {"completed", "Assessment Completed"}};

// The returned column is managed, so the container it is packed into owns it. `field` gets the
// column as its parent and must not have one yet.
Gtk::Box* labelled(const std::string& label, Gtk::Widget& field) {
  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 4);
  auto* caption = Gtk::make_managed<Gtk::Label>(label);
  caption->set_xalign(0);
  column->pack_start(*caption, false, false);
  column->pack_start(field, false, false);
  return column;
}

// The current choice is set before the caller connects a handler, so filling the combo reports no
// change. A `current` that matches no id leaves the combo without a selection.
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

// A null `style` leaves the button plain. Buttons stand in the row in the order of these calls, so
// callers add Cancel or Reset first and the main action last.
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
  // A raw pointer that keeps nothing alive: read `alive` first and use the widget only while it is
  // true.
  Gtk::Widget* widget;
  Shown alive;
};

// `owner` is the scope the write runs under: held here, as closing the dialog drops the button that held it.
platform::Future<void> runWrite(std::shared_ptr<platform::CancellationScope> owner, Gtk::Widget* card, Shown shown,
                                Host host, platform::Future<PropertyWriteOutcome> writing,
                                OverlayDialogComplete<bool> complete) {
  // The dialog can close while this waits. The arguments live in the coroutine's frame, so
  // `shown`, `host` and `owner` can still be used afterwards, while `card` may point to a
  // destroyed widget until the check below has passed.
  const PropertyWriteOutcome outcome = co_await writing;
  if (!*shown) co_return;
  // A failed write leaves the dialog open with its input, so the user can read the message on the
  // card and try again.
  if (!outcome.saved) {
    (void)showToast(*card, outcome.message, {.severity = UserNotificationSeverity::error});
    co_return;
  }
  *shown = false;
  // `shown` is already false here, so another runWrite still waiting on the same flag returns at
  // its check instead of completing the dialog a second time.
  complete(true);
  // The card is closing, so the success message goes to the opener, provided that it still exists.
  // A deletion is told apart by its message text and shown as info instead of success.
  if (!*host.alive) co_return;
  (void)showToast(*host.widget, outcome.message,
                  {.severity = outcome.message == kPropertyDeletedMessage ? UserNotificationSeverity::info
                                                                          : UserNotificationSeverity::success});
}

// The limit of 48 characters bounds the natural width; without it a long wrapping label would ask
// for the width of its whole text and stretch the card.
Gtk::Label* wrapped(const std::string& value, const TextStyle& style, Color color, const std::string& name = {}) {
  auto* label = makeStyledLabel(value, style, color, name);
  label->set_xalign(0);
  label->set_line_wrap(true);
  label->set_max_width_chars(48);
  return label;
}

// The entry is owned by `column` through its labelled box, so the returned pointer is good only as
// long as the column lives.
Gtk::Entry* field(Gtk::Box& column, const std::string& name, const std::string& label, Gtk::InputPurpose purpose) {
  auto* entry = Gtk::make_managed<Gtk::Entry>();
  entry->set_name(name);
  entry->set_placeholder_text(label);
  entry->set_input_purpose(purpose);
  column.pack_start(*labelled(label, *entry), false, false);
  return entry;
}

// The ids are the roles' JSON names, which callers turn back with Role::fromString when the choice
// changes. `label` is called only while the combo is filled and is not kept.
Gtk::ComboBoxText* roleChoice(const std::string& name, const std::vector<Role>& roles, Role current,
                              const std::function<std::string(Role)>& label) {
  auto* combo = Gtk::make_managed<Gtk::ComboBoxText>();
  combo->set_name(name);
  for (Role role : roles) combo->append(std::string(role.toJson()), label(role));
  combo->set_active_id(std::string(current.toJson()));
  return combo;
}

// A dialog's heading, with a close button before it when the dialog fills a narrow window.
void addTitle(DecoratedBox& card, Gtk::Box& body, const std::string& name, const std::string& title, bool narrow,
              const OverlayDialogComplete<bool>& complete) {
  const ThemeData& theme = ThemeStyleProvider::currentTheme();
  auto* top = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  if (narrow) {
    fillWindow(card);
    // Widget names derive from the dialog's: "add_contact_dialog" gives "add_contact_dialog_close"
    // here and "add_contact_dialog_title" below.
    auto* close = makeIconButton(name + "_close", "close", "Close");
    // Completes with nullopt, the same answer as Cancel.
    close->signal_clicked().connect([complete] { complete(std::nullopt); });
    top->pack_start(*close, false, false);
  }
  top->pack_start(*makeStyledLabel(title, theme.textTheme.titleLarge, theme.colorScheme.onSurface, name + "_title"),
                  false, false);
  body.pack_start(*top, false, false);
}

// Wide, the scroller asks for its content's height up to 480 pixels: content of 300 gets 300,
// content of 900 gets 480 and scrolls. Narrow, it asks for no natural height and relies on being
// packed to expand. It never scrolls sideways, so the content's width counts in full.
Gtk::ScrolledWindow* scrolling(Gtk::Widget& content, bool narrow) {
  auto* scroller = Gtk::make_managed<Gtk::ScrolledWindow>();
  scroller->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  scroller->set_propagate_natural_height(!narrow);
  if (!narrow) scroller->set_max_content_height(480);
  scroller->add(content);
  return scroller;
}

// What the add-contact dialog holds while it shows; its widgets and loads share it.
struct ContactForm {
  std::shared_ptr<platform::CancellationScope> scope;
  // Filled by the mode buttons, the entries, the role combo and the member list; the confirm
  // button passes it to addPropertyContact.
  NewContact contact;
  std::vector<std::shared_ptr<UserRole>> members;
  bool loading = false;
  // Text shown in place of an empty member list. The value kNoCompanyMessage also removes the
  // retry button.
  std::string message;
  // Redraws from the fields above. It captures raw widget pointers, so it may run only while the
  // card exists.
  std::function<void()> draw;
  // Lets `draw` hand an owning pointer to loadMembers. It is weak because the form owns `draw`,
  // and a strong pointer to itself would keep the form alive forever.
  std::weak_ptr<ContactForm> self;
};

// `container` has to outlive the load. `card`, and the widgets behind `form->draw`, may be used
// only after `shown` has been checked.
platform::Future<void> loadMembers(platform::ProviderContainer* container, Gtk::Widget* card,
                                   std::shared_ptr<ContactForm> form, Shown shown) {
  platform::Future<RoleLinksLoad> loading = loadCompanyContactCandidates(*container);
  RoleLinksLoad load = co_await loading;
  // After closing, both the toast and the redraw would reach destroyed widgets, so the result is
  // dropped.
  if (!*shown) co_return;
  form->loading = false;
  form->message = load.message;
  // Without links the members stay as they were and only the message changes.
  if (load.links) form->members = std::move(*load.links);
  // Having no company is an ordinary state that the list explains in its own text, so only other
  // failures raise an error toast.
  if (!load.links && load.message != kNoCompanyMessage) {
    (void)showToast(*card, load.message, {.severity = UserNotificationSeverity::error});
  }
  form->draw();
}

// What the add-user dialog holds while it shows.
struct UserSearchForm {
  std::shared_ptr<platform::CancellationScope> scope;
  // The links the user already has on the screen; searchUserToAdd gets them with every search.
  std::vector<std::shared_ptr<UserRole>> existing;
  std::optional<User> found;
  // Together with `found` this decides the offer: the role combo and "Add User" appear only for a
  // found user who is not linked yet.
  bool alreadyLinked = false;
  std::string error;
  bool searching = false;
  // Kept here rather than in the combo, because each redraw that offers a user builds a new combo
  // and selects this role again.
  Role role = Role::user;
  std::function<void()> draw;
};

platform::Future<void> searchUser(platform::ProviderContainer* container, std::shared_ptr<UserSearchForm> form,
                                  Shown shown, std::string email) {
  platform::Future<TeamUserSearch> searching = searchUserToAdd(*container, std::move(email), form->existing);
  TeamUserSearch result = co_await searching;
  // `draw` works on raw pointers to the dialog's widgets, so nothing may follow once the card is
  // gone.
  if (!*shown) co_return;
  form->searching = false;
  form->error = result.error;
  // When no search took place, only the error text changes, and a user found earlier stays on
  // offer.
  if (result.searched) {
    form->found = std::move(result.found);
    form->alreadyLinked = result.alreadyLinked;
  }
  form->draw();
}

}  // namespace

// The `property` parameter is stored in the coroutine's frame, which holds the record until
// `writing` has ended. This matters for a write that was started from `*property` and holds no
// shared pointer of its own. The cast to void only quiets the unused-parameter warning.
platform::Future<PropertyWriteOutcome> keepingProperty(std::shared_ptr<Property> property,
                                                       platform::Future<PropertyWriteOutcome> writing) {
  (void)property;
  co_return co_await writing;
}

// Drops the dialog's answer for callers that only need to know when it has closed.
platform::Future<void> whenDialogCloses(platform::Future<std::optional<bool>> shown) { (void)co_await shown; }

// Returns a flag that is true from now on and turns false when the widget is destroyed. Copies of
// it can outlive the widget, which is what lets a coroutine ask about a card or a host it holds
// only as a raw pointer.
std::shared_ptr<bool> trackShown(Gtk::Widget& card) {
  auto shown = std::make_shared<bool>(true);
  // A key of its own: a widget may be tracked by several dialogs at once.
  const std::string key = "shown_" + std::to_string(reinterpret_cast<std::uintptr_t>(shown.get()));
  // The widget owns a heap copy of the shared pointer. That copy keeps the flag allocated, so no
  // other flag can get the same address, and with it the same key, while this entry exists.
  card.set_data(Glib::Quark(key), new std::shared_ptr<bool>(shown), [](void* held) {
    auto* flag = static_cast<std::shared_ptr<bool>*>(held);
    **flag = false;
    // Frees only the widget's copy; the flag itself lives on with the other holders, which now
    // read false.
    delete flag;
  });
  return shown;
}

// A choice takes effect as soon as a combo changes, so the list behind the dialog can follow at
// once. Apply merely closes, and closing in another way does not bring the earlier filters back.
// `container` is captured by reference and must outlive the dialog.
platform::Future<void> showPropertyFilterDialog(Gtk::Widget& context, platform::ProviderContainer& container) {
  OverlayDialogBuilder<bool> builder = [&container](OverlayDialogComplete<bool> complete) {
    DialogCard made = makeDialogCard("property_filter_dialog");
    const ThemeData& theme = ThemeStyleProvider::currentTheme();
    made.body->pack_start(*makeStyledLabel("Filter Properties", theme.textTheme.titleLarge, theme.colorScheme.onSurface,
                                           "property_filter_dialog_title"),
                          false, false);
    // Both combos open on the filters in force, read once while the card is built.
    auto* type = choiceField("property_filter_type", kTypeChoices, container.read(propertyTypeFilterProvider));
    auto* status = choiceField("property_filter_status", kStatusChoices, container.read(propertyStatusFilterProvider));
    // Connected after choiceField has made its selection, so opening the dialog writes nothing to
    // the provider.
    type->signal_changed().connect(
        [&container, type] { container.notifier(propertyTypeFilterProvider).set(type->get_active_id().raw()); });
    status->signal_changed().connect(
        [&container, status] { container.notifier(propertyStatusFilterProvider).set(status->get_active_id().raw()); });
    made.body->pack_start(*labelled("Property Type", *type), false, false);
    made.body->pack_start(*labelled("Status", *status), false, false);
    Gtk::Box* row = actionRow();
    // Writes to the providers directly and leaves the combos as they are, since the dialog closes
    // right after.
    actionButton(*row, "property_filter_reset", "Reset", nullptr)->signal_clicked().connect([&container, complete] {
      container.notifier(propertyTypeFilterProvider).set("all");
      container.notifier(propertyStatusFilterProvider).set("all");
      complete(true);
    });
    actionButton(*row, "property_filter_apply", "Apply", "suggested-action")->signal_clicked().connect([complete] {
      complete(true);
    });
    made.body->pack_start(*row, false, false);
    // At least 360 pixels wide; -1 leaves the height to the content.
    made.card->set_size_request(360, -1);
    made.card->show_all();
    return std::unique_ptr<Gtk::Widget>(std::move(made.card));
  };
  return whenDialogCloses(showOverlayDialog<bool>(context, std::move(builder)));
}

// The property is held by the builder and the button, so it stays valid however long the question
// is open.
platform::Future<void> showDeletePropertyDialog(Gtk::Widget& context, platform::ProviderContainer& container,
                                                std::shared_ptr<Property> property) {
  // Made outside the builder and captured by the Delete handler, which also passes it to runWrite:
  // the running write must keep the scope it was spawned on after the button is gone.
  auto scope = std::make_shared<platform::CancellationScope>();
  // The opener is tracked apart from the card, because the success toast is shown on it after the
  // card has closed.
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
    // Taken before the card is moved out at the return below. The pointer stays good after the
    // move, as the widget itself does not change place.
    Gtk::Widget* card = made.card.get();
    actionButton(*row, "delete_property_confirm", "Delete", "destructive-action")
        ->signal_clicked()
        .connect([&container, property, shown, scope, complete, card, host] {
          // The write starts with the click, and the dialog stays open until it succeeds. Cancel
          // only completes the dialog and starts no write.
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
  // Read once when the dialog opens: resizing the window later changes neither the placement nor
  // the close button.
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
    // The entries start from the property as it is when the card is built; later changes to the
    // record do not reach them.
    const PropertyEditTexts texts = PropertyEditTexts::of(*property);
    struct Field {
      const char* name;
      const char* label;
      std::string text;
    };
    // The order here must match the member order of PropertyEditTexts, because Save reads the
    // entries back by index: text(0) becomes the name and text(5) the year built.
    const std::array<Field, 6> fields = {{{"edit_property_name", "Property Name", texts.name},
                                          {"edit_property_address", "Address", texts.address},
                                          {"edit_property_owner", "Property Owner", texts.propertyOwner},
                                          {"edit_property_insurer", "Insurer", texts.insurer},
                                          {"edit_property_policy", "Policy Number", texts.policyNumber},
                                          {"edit_property_year", "Year Built", texts.yearBuilt}}};
    // Shared so that the Save handler can keep the array after the builder has returned. The
    // entries themselves belong to the card.
    auto entries = std::make_shared<std::array<Gtk::Entry*, 6>>();
    auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 12);
    for (std::size_t i = 0; i < fields.size(); ++i) {
      auto* entry = Gtk::make_managed<Gtk::Entry>();
      entry->set_name(fields[i].name);
      entry->set_placeholder_text(fields[i].label);
      entry->set_text(fields[i].text);
      entry->set_width_chars(40);
      // Index 5 is the year. The purpose is only a hint to input methods; the entry still accepts
      // any text, so savePropertyEdits can receive something that is not a number.
      if (i == 5) entry->set_input_purpose(Gtk::INPUT_PURPOSE_NUMBER);
      (*entries)[i] = entry;
      column->pack_start(*labelled(fields[i].label, *entry), false, false);
    }
    auto* scroller = Gtk::make_managed<Gtk::ScrolledWindow>();
    scroller->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
    // The same sizing as scrolling(): natural height up to 480 pixels when wide, whatever the
    // window leaves when narrow.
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
          // Read at the click, so a second try after a failed save sends what the entries hold by
          // then.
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

// Resolves to true only when a contact was saved; Cancel, the close button and a failed write that
// is then abandoned give false. `existing` holds the links loaded on the screen and marks users
// who cannot be picked again.
platform::Future<bool> showAddContactDialog(Gtk::Widget& context, platform::ProviderContainer& container,
                                            std::shared_ptr<Property> property,
                                            std::vector<std::shared_ptr<UserRole>> existing) {
  const Host host{&context, trackShown(context)};
  const bool narrow = isMobile(context);
  OverlayDialogBuilder<bool> builder = [&container, property, existing = std::move(existing), host,
                                        narrow](OverlayDialogComplete<bool> complete) {
    DialogCard made = makeDialogCard("add_contact_dialog");
    const Shown shown = trackShown(*made.card);
    Gtk::Widget* card = made.card.get();
    const ThemeData& theme = ThemeStyleProvider::currentTheme();
    auto form = std::make_shared<ContactForm>();
    form->scope = std::make_shared<platform::CancellationScope>();
    addTitle(*made.card, *made.body, "add_contact_dialog", "Add Contact to Property", narrow, complete);

    auto* content = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 12);
    auto* modes = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
    modes->set_homogeneous(true);
    auto* selectMode = Gtk::make_managed<Gtk::Button>("Select Existing User");
    selectMode->set_name("add_contact_select_mode");
    auto* createMode = Gtk::make_managed<Gtk::Button>("Create New User");
    createMode->set_name("add_contact_create_mode");
    modes->pack_start(*selectMode, true, true);
    modes->pack_start(*createMode, true, true);
    content->pack_start(*modes, false, false);

    auto* createBox = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 12);
    // Keeps the card's final show_all from revealing the create fields; `draw` alone decides when
    // they appear.
    createBox->set_no_show_all(true);
    createBox->pack_start(*wrapped("Create New User", theme.textTheme.titleSmall, theme.colorScheme.onSurface), false,
                          false);
    Gtk::Entry* email = field(*createBox, "add_contact_email", "Email Address *", Gtk::INPUT_PURPOSE_EMAIL);
    Gtk::Entry* name = field(*createBox, "add_contact_name", "Full Name *", Gtk::INPUT_PURPOSE_NAME);
    Gtk::Entry* phone = field(*createBox, "add_contact_phone", "Phone Number", Gtk::INPUT_PURPOSE_PHONE);
    // Kept hidden by the card's show_all until create mode shows it, with its fields already shown.
    for (Gtk::Widget* child : createBox->get_children()) child->show_all();
    content->pack_start(*createBox, false, false);

    auto* selectBox = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 8);
    selectBox->pack_start(
        *wrapped("Select from Company Users", theme.textTheme.titleSmall, theme.colorScheme.onSurface), false, false);
    // Emptied and filled again by each `draw`, so no pointer to its children may be kept.
    auto* members = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 4);
    members->set_name("add_contact_members");
    selectBox->pack_start(*members, false, false);
    content->pack_start(*selectBox, false, false);

    auto* role = roleChoice("add_contact_role", contactAssignableRoles(), form->contact.role,
                            [](Role held) { return contactRoleLabel(held); });
    content->pack_start(*labelled("Role for this Property", *role), false, false);
    made.body->pack_start(*scrolling(*content, narrow), true, true);

    Gtk::Box* row = actionRow();
    actionButton(*row, "add_contact_cancel", "Cancel", nullptr)->signal_clicked().connect([complete] {
      complete(std::nullopt);
    });
    Gtk::Button* add = actionButton(*row, "add_contact_confirm", "Add Contact", "suggested-action");
    made.body->pack_start(*row, false, false);

    // `draw` is stored in the form, so it captures a raw pointer: a shared one would make a cycle.
    // The signal handlers below hold the form and keep it alive with the widgets.
    ContactForm* held = form.get();
    form->self = form;
    // Brings the whole dialog in line with the form, and every handler that changes what is shown
    // ends by calling it. It leaves the three entries alone, so typing, which also triggers it,
    // loses neither text nor focus.
    held->draw = [held, &container, card, shown, property, existing, members, add, createBox, selectBox, selectMode,
                  createMode] {
      const ThemeData& look = ThemeStyleProvider::currentTheme();
      createBox->set_visible(held->contact.createNew);
      selectBox->set_visible(!held->contact.createNew);
      for (auto [button, active] :
           {std::pair{selectMode, !held->contact.createNew}, std::pair{createMode, held->contact.createNew}}) {
        if (active) {
          button->get_style_context()->add_class("suggested-action");
        } else {
          button->get_style_context()->remove_class("suggested-action");
        }
      }
      // Judged again after every keystroke, mode switch and pick, as each of them redraws.
      add->set_sensitive(held->contact.canAdd());
      discardChildren(*members);
      if (held->loading) {
        auto* spinning = Gtk::make_managed<Gtk::Spinner>();
        spinning->set_name("add_contact_members_loading");
        spinning->start();
        members->pack_start(*spinning, false, false);
      } else if (held->members.empty()) {
        members->pack_start(
            *wrapped(held->message.empty() ? "No users found" : held->message, look.textTheme.bodyMedium,
                     look.colorScheme.onSurfaceVariant, "add_contact_members_message"),
            false, false);
        // Loading again would not help a user without a company, so the retry is offered only for
        // other messages, an empty one included.
        if (held->message != kNoCompanyMessage) {
          auto* retry = Gtk::make_managed<Gtk::Button>("Retry Loading Users");
          retry->set_name("add_contact_retry");
          retry->set_halign(Gtk::ALIGN_START);
          retry->signal_clicked().connect([held, &container, card, shown] {
            held->loading = true;
            held->draw();
            platform::spawn(*held->scope, loadMembers(&container, card, held->self.lock(), shown));
          });
          members->pack_start(*retry, false, false);
        }
      }
      for (const auto& link : held->members) {
        // A link may come without its user, and there would be nothing to show or compare.
        if (!link || !link->user) continue;
        const User& user = *link->user;
        auto* line = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
        line->pack_start(
            *makeTintedPill("", memberInitials(user), look.colorScheme.primary, look.textTheme.labelSmall, ""), false,
            false);
        auto* lines = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
        lines->pack_start(
            *wrapped(user.name().value_or("Unknown"), look.textTheme.bodyMedium, look.colorScheme.onSurface), false,
            false);
        lines->pack_start(
            *wrapped(user.email.value_or("No email"), look.textTheme.bodySmall, look.colorScheme.onSurfaceVariant),
            false, false);
        line->pack_start(*lines, true, true);
        // The listed record may hold its links without their users: the links loaded on the screen tell as well.
        const bool already = isAlreadyContact(*property, user) || isUserAlreadyLinked(existing, user);
        if (already) {
          line->pack_start(
              *makeTintedPill("", "Already Contact", look.colorScheme.onSurfaceVariant, look.textTheme.labelSmall, ""),
              false, false);
        }
        auto* pick = Gtk::make_managed<Gtk::Button>();
        pick->set_name("add_contact_member_" + link->id.value_or(""));
        // The picked link is recognised by pointer, as the pick stores the very link of this list.
        // Its button gets a normal relief, the others none.
        pick->set_relief(held->contact.member == link ? Gtk::RELIEF_NORMAL : Gtk::RELIEF_NONE);
        // A user who is already a contact stays in the list, marked and not clickable, so the
        // search for that person ends here.
        pick->set_sensitive(!already);
        pick->add(*line);
        // The redraw rebuilds the list, which moves the highlight to the new pick, and updates the
        // confirm button.
        pick->signal_clicked().connect([held, link] {
          held->contact.member = link;
          held->draw();
        });
        members->pack_start(*pick, false, false);
      }
      // Widgets start hidden in GTK 3, and those made by a later redraw come after the card's own
      // show_all.
      members->show_all();
    };
    selectMode->signal_clicked().connect([form] {
      form->contact.createNew = false;
      form->draw();
    });
    createMode->signal_clicked().connect([form] {
      form->contact.createNew = true;
      form->draw();
    });
    // Pairs each entry with the NewContact member it fills, so one handler serves all three: a
    // change in `email` writes `form->contact.email`.
    for (auto [entry, text] : {std::pair{email, &NewContact::email}, std::pair{name, &NewContact::name},
                               std::pair{phone, &NewContact::telephone}}) {
      entry->signal_changed().connect([form, entry, text] {
        form->contact.*text = entry->get_text().raw();
        form->draw();
      });
    }
    role->signal_changed().connect(
        [form, role] { form->contact.role = Role::fromString(role->get_active_id().raw()); });
    add->signal_clicked().connect([&container, property, form, shown, card, host, complete] {
      // addPropertyContact is given `*property`, not the shared pointer, so keepingProperty holds
      // the record until the write has ended.
      platform::spawn(
          *form->scope,
          runWrite(form->scope, card, shown, host,
                   keepingProperty(property, addPropertyContact(container, *property, form->contact)), complete));
    });
    // Set before the first draw, so the list opens with the spinner and not with "No users found"
    // and a retry button.
    form->loading = true;
    form->draw();
    platform::spawn(*form->scope, loadMembers(&container, card, form, shown));
    made.card->set_size_request(narrow ? -1 : 500, -1);
    made.card->show_all();
    return std::unique_ptr<Gtk::Widget>(std::move(made.card));
  };
  platform::Future<std::optional<bool>> closed =
      showOverlayDialog<bool>(context, std::move(builder), OverlayDialogOptions{.placement = dialogPlacement(narrow)});
  // nullopt, the answer of a dialog left without adding, counts as false.
  const std::optional<bool> added = co_await closed;
  co_return added.value_or(false);
}

// `onAdd` gets the user and the role once the dialog has been completed, and only then; the
// returned future tells that the dialog closed, not whether somebody was added.
platform::Future<void> showAddPropertyUserDialog(Gtk::Widget& context, platform::ProviderContainer& container,
                                                 std::vector<std::shared_ptr<UserRole>> existing,
                                                 std::function<void(User, Role)> onAdd) {
  const bool narrow = isMobile(context);
  OverlayDialogBuilder<bool> builder = [&container, existing = std::move(existing), onAdd = std::move(onAdd),
                                        narrow](OverlayDialogComplete<bool> complete) {
    DialogCard made = makeDialogCard("add_property_user_dialog");
    const Shown shown = trackShown(*made.card);
    const ThemeData& theme = ThemeStyleProvider::currentTheme();
    auto form = std::make_shared<UserSearchForm>();
    form->scope = std::make_shared<platform::CancellationScope>();
    form->existing = existing;
    addTitle(*made.card, *made.body, "add_property_user_dialog", "Add User to Property", narrow, complete);
    auto* content = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 12);
    content->pack_start(*wrapped("Search for a user by email address to add them to this property.",
                                 theme.textTheme.bodyMedium, theme.colorScheme.onSurfaceVariant),
                        false, false);
    auto* searchLine = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
    auto* email = Gtk::make_managed<Gtk::Entry>();
    email->set_name("add_property_user_email");
    email->set_placeholder_text("Email Address");
    email->set_input_purpose(Gtk::INPUT_PURPOSE_EMAIL);
    searchLine->pack_start(*labelled("Email Address", *email), true, true);
    auto* search = makeIconButton("add_property_user_search", "search", "Search");
    // Aligned to the bottom, so the button stands beside the entry and not beside the caption
    // above it.
    search->set_valign(Gtk::ALIGN_END);
    searchLine->pack_start(*search, false, false);
    content->pack_start(*searchLine, false, false);
    auto* error = wrapped("", theme.textTheme.bodySmall, theme.colorScheme.error, "add_property_user_error");
    // The label's visibility belongs to `draw`; without this the card's show_all would reveal it
    // while there is no error.
    error->set_no_show_all(true);
    content->pack_start(*error, false, false);
    auto* result = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 8);
    content->pack_start(*result, false, false);
    made.body->pack_start(*scrolling(*content, narrow), true, true);
    Gtk::Box* row = actionRow();
    actionButton(*row, "add_property_user_cancel", "Cancel", nullptr)->signal_clicked().connect([complete] {
      complete(std::nullopt);
    });
    Gtk::Button* add = actionButton(*row, "add_property_user_confirm", "Add User", "suggested-action");
    // As with the error label, show_all must not reveal the button before a user has been found.
    add->set_no_show_all(true);
    made.body->pack_start(*row, false, false);

    UserSearchForm* held = form.get();
    // Captures the form as a raw pointer because the form owns this function. Everything under
    // `result` is built anew each time, the role combo included.
    held->draw = [held, search, error, result, add] {
      const ThemeData& look = ThemeStyleProvider::currentTheme();
      search->set_sensitive(!held->searching);
      error->set_text(held->error);
      error->set_visible(!held->error.empty());
      const bool offered = held->found && !held->alreadyLinked;
      add->set_visible(offered);
      discardChildren(*result);
      // Without somebody to offer, the result area stays empty; a user who is already linked is
      // not shown there.
      if (!offered) return;
      const User& user = *held->found;
      auto* line = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
      line->pack_start(
          *makeTintedPill("", teamAvatarLetter(user, true), look.colorScheme.primary, look.textTheme.labelSmall, ""),
          false, false);
      auto* lines = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
      lines->pack_start(*wrapped(user.name().value_or("Unknown"), look.textTheme.bodyMedium, look.colorScheme.onSurface,
                                 "add_property_user_found"),
                        false, false);
      lines->pack_start(*wrapped(user.email.value_or(""), look.textTheme.bodySmall, look.colorScheme.onSurfaceVariant),
                        false, false);
      line->pack_start(*lines, true, true);
      line->pack_start(*makeColoredIcon("check_circle", 20, look.colorScheme.primary), false, false);
      result->pack_start(*line, false, false);
      auto* role = roleChoice("add_property_user_role", teamAssignableRoles(), held->role, [](Role shown) {
        return std::string(shown.toJson()) + " — " + std::string(teamRoleDescription(shown));
      });
      // Stores the role without a redraw, which would destroy the combo in the middle of its own
      // signal.
      role->signal_changed().connect([held, role] { held->role = Role::fromString(role->get_active_id().raw()); });
      result->pack_start(*labelled("Select Role", *role), false, false);
      result->show_all();
    };
    // Clears the old error but not the user found before, who stays on display until the answer
    // arrives. The email is read when the search starts, so later typing does not affect it.
    const auto start = [&container, form, shown, email] {
      form->searching = true;
      form->error.clear();
      form->draw();
      platform::spawn(*form->scope, searchUser(&container, form, shown, email->get_text().raw()));
    };
    search->signal_clicked().connect(start);
    // Enter in the entry starts the same search as the button.
    email->signal_activate().connect(start);
    add->signal_clicked().connect([form, onAdd, complete] {
      // The same condition under which `draw` shows the button, checked again before `found` is
      // dereferenced.
      if (!form->found || form->alreadyLinked) return;
      // Closing destroys this handler: what runs after it is held here.
      const std::function<void(User, Role)> adding = onAdd;
      // User and role are copied out while the form is certain to exist, as closing lets go of the
      // handlers that hold it.
      const User user = *form->found;
      const Role role = form->role;
      complete(true);
      adding(user, role);
    });
    // The first draw hides the error label and the confirm button, as nothing has been searched
    // yet.
    form->draw();
    made.card->set_size_request(narrow ? -1 : 400, -1);
    made.card->show_all();
    return std::unique_ptr<Gtk::Widget>(std::move(made.card));
  };
  return whenDialogCloses(
      showOverlayDialog<bool>(context, std::move(builder), OverlayDialogOptions{.placement = dialogPlacement(narrow)}));
}

}  // namespace tessarel
