/*
 * Lists the members of a company with search, selection, role change, removal and a dialog for
 * adding people. The state lives in a CompanyUsersController chosen by source_; the widgets call
 * it, and its notifications come back through the binding made in the constructor, which runs
 * rebuild. rebuild draws a table or cards depending on the width, plus a role card for the
 * selected member. The add dialog binds to the same controller separately and is redrawn by
 * showAddUser. Handlers depend on controller_, which the first binding callback sets.
 */
#include "app/screens/settings/tabs/user_settings.h"

#include <gtkmm/button.h>
#include <gtkmm/checkbutton.h>
#include <gtkmm/entry.h>
#include <gtkmm/grid.h>
#include <gtkmm/image.h>
#include <gtkmm/label.h>
#include <gtkmm/menubutton.h>
#include <gtkmm/popover.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/separator.h>

#include <utility>

#include "app/services/providers/company_users_controller.h"
#include "platform/async/cancellation.h"
#include "platform/async/owned_work.h"
#include "shared/src/errors/exception_text.h"
#include "shared/src/logging/string_logging_extension.h"
#include "shared/src/models/user.h"
#include "shared/src/models/user_role.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/utils/customer_email_pattern.h"
#include "shared/src/utils/initials.h"
#include "shared/src/utils/trim_text.h"
#include "shared/src/widgets/app_card.h"
#include "shared/src/widgets/box_children.h"
#include "shared/src/widgets/centred_state_views.h"
#include "shared/src/widgets/confirmed_write.h"
#include "shared/src/widgets/context_extensions.h"
#include "shared/src/widgets/overlay_dialog.h"
#include "shared/src/widgets/settings_tab_labels.h"
#include "shared/src/widgets/styled_markup.h"

namespace tessarel {

namespace {

// "Unknown" stands in both when the membership has no user attached and when the user has no name;
// emailOf treats the address the same way.
std::string nameOf(const UserRole& member) { return member.user ? member.user->name().value_or("Unknown") : "Unknown"; }
std::string emailOf(const UserRole& member) { return member.user ? member.user->email.value_or("Unknown") : "Unknown"; }

Gtk::Label* chip(const std::string& text, const std::string& name) {
  Gtk::Label* label = settingsTabLabel(text, {.namedSize = "small", .weight = 600}, name);
  label->get_style_context()->add_class("chip");
  // Start and centre alignment keep the chip at the size of its text instead of letting the parent
  // box stretch it.
  label->set_halign(Gtk::ALIGN_START);
  label->set_valign(Gtk::ALIGN_CENTER);
  return label;
}

// The widgets of the open add-user dialog; its search and add are the controller's.
struct AddUserState {
  // These pointers do not own anything: the widgets belong to the dialog's widget tree, and the
  // dialog's callbacks share this struct to reach them.
  Gtk::Entry* email = nullptr;
  Gtk::Button* search = nullptr;
  Gtk::Label* error = nullptr;
  Gtk::Box* found = nullptr;
  Gtk::Button* add = nullptr;
  // The person whose panel is shown.
  std::shared_ptr<User> shown;
};

// The dialog as the controller is now: its search, what it found, its add; closed once the person was added.
void showAddUser(AddUserState& state, const CompanyUsersController& controller,
                 const OverlayDialogComplete<bool>& complete) {
  // Checked first, because a completed add ends the dialog and there is nothing left to redraw.
  if (controller.added()) {
    complete(true);
    return;
  }
  const bool searching = controller.searchingForAdd();
  const CompanyUsersController::Search& found = controller.searchForAddResult();
  state.search->set_sensitive(!searching);
  state.error->set_text(found.error.value_or(""));
  state.add->set_sensitive(!controller.addingFound());
  if (!found.found || searching) {
    // Forgetting the person matters when a later search finds the same one: with shown still set,
    // the check below would return early and the panel would stay hidden.
    state.shown = nullptr;
    state.found->hide();
    state.add->hide();
    return;
  }
  // The controller also reports changes that leave the found person alone, such as the start of an
  // add. The sensitivity and error text above are already updated by then, so the panel need not
  // be rebuilt.
  if (state.shown == found.found) return;
  state.shown = found.found;
  discardChildren(*state.found);
  const std::string name = found.found->name().value_or("");
  const std::string email = found.found->email.value_or("");
  // The fallbacks are nested: the initial comes from the name, failing that from the e-mail
  // address, and failing that it is "U".
  state.found->pack_start(*chip(initialOf(name, initialOf(email, "U")), "add_user_avatar"), false, false);
  auto* lines = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
  lines->pack_start(*settingsTabLabel(name.empty() ? "Unknown" : name, {.weight = 600}, "add_user_found_name"), false,
                    false);
  Gtk::Label* mail = settingsTabLabel(email, {});
  mail->set_opacity(0.7);
  lines->pack_start(*mail, false, false);
  state.found->pack_start(*lines, true, true);
  // No show_all: the panel is left out of the dialog's own one until something is found.
  for (Gtk::Widget* child : state.found->get_children()) child->show_all();
  state.found->show();
  state.add->show();
}

}  // namespace

// Passing a company function selects the "module" controller, and passing none selects the
// "application" one. The test is made here, before the function is moved into the binding callback
// below.
UserSettings::UserSettings(platform::ProviderContainer& container,
                           std::function<std::shared_ptr<User>(platform::ProviderContainer&)> company)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL), container_(container), source_(company ? "module" : "application") {
  set_name("UserSettings");
  auto* scroller = Gtk::make_managed<Gtk::ScrolledWindow>();
  scroller->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  auto* page = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 16);
  page->property_margin() = 16;
  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 16);
  column->property_margin() = 16;
  header_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  column->pack_start(*header_, false, false);
  tools_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 12);
  auto* search = Gtk::make_managed<Gtk::Entry>();
  search->set_name("user_settings_search");
  search->set_placeholder_text("Search users...");
  search->set_icon_from_icon_name("system-search-symbolic");
  search->signal_changed().connect([this, search] {
    // Skips text the controller already has, so filling the field from the controller at the end
    // of the constructor does not send the same search back.
    if (search->get_text() != controller_->search()) controller_->setSearch(search->get_text());
  });
  tools_->pack_start(*search, true, true);
  auto* add = Gtk::make_managed<Gtk::Button>("Add User");
  add->set_image_from_icon_name("list-add-symbolic");
  add->set_always_show_image(true);
  add->set_name("user_settings_add");
  add->signal_clicked().connect([this] { openAddUser(); });
  addButton_ = add;
  tools_->pack_start(*add, false, false);
  column->pack_start(*tools_, false, false);
  body_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
  column->pack_start(*body_, true, true);
  const ThemeData& theme = ThemeStyleProvider::currentTheme();
  auto* card = Gtk::make_managed<ContentCard>(*column, theme);
  card->set_valign(Gtk::ALIGN_START);
  page->pack_start(*card, false, false);
  roleCard_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
  page->pack_start(*roleCard_, false, false);
  scroller->add(*page);
  pack_start(*scroller, true, true);
  show_all();
  // This callback has to run once during the call itself, because the lines after it already use
  // controller_. Later runs show any waiting notices as toasts and redraw the tab.
  platform::bindController(*this, container_, companyUsersControllerProvider(source_),
                           [this, company = std::move(company)](CompanyUsersController& controller) mutable {
                             // True on the first run alone. company is moved away inside, so it
                             // must not be handed over a second time.
                             if (!controller_) {
                               controller_ = &controller;
                               controller.useCompanySource(std::move(company));
                             }
                             for (const ScreenNotice& notice : controller.takeNotices()) showNoticeToast(*this, notice);
                             rebuild();
                           });
  // The controller can already hold a search when the tab is made, and the new field then shows
  // the text the list is filtered by.
  search->set_text(controller_->search());
  // Comes after the binding, so that the changes a load brings about reach rebuild.
  controller_->ensureLoaded();
}

// The choice between table and cards follows the width the tab is really given. A rebuild is
// queued only when layout_ reports a crossing, so ordinary resizing does not remake the rows.
void UserSettings::on_size_allocate(Gtk::Allocation& allocation) {
  Gtk::Box::on_size_allocate(allocation);
  // Not from inside the allocation itself.
  if (layout_.crossed(allocation.get_width())) platform::runLater(scope_, [this] { rebuild(); });
}

// Remakes the header, the list and the role card from the controller's present state. The search
// field and the add button sit in tools_ and are adjusted rather than remade, so a redraw while
// someone types does not take away the focus or the cursor.
void UserSettings::rebuild() {
  if (!body_) return;
  // One flag drives three things: the wording of the lead, the "Read Only" chip and whether "Add
  // User" can be clicked.
  const bool manage = controller_->canManageUsers();
  discardChildren(*header_);
  auto* titles = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 4);
  titles->pack_start(*settingsTabLabel("User Management", {.namedSize = "large", .weight = 700}), false, false);
  Gtk::Label* lead = settingsTabLabel(manage ? "Manage user accounts, permissions, and access levels."
                                             : "View user accounts. Only owners and admins can manage users.",
                                      {}, "user_settings_lead");
  lead->set_opacity(0.7);
  titles->pack_start(*lead, false, false);
  header_->pack_start(*titles, true, true);
  if (!manage) {
    Gtk::Label* readOnly = chip("Read Only", "user_settings_read_only");
    readOnly->set_valign(Gtk::ALIGN_START);
    header_->pack_end(*readOnly, false, false);
  }
  // On a narrow tab the search field and the button are stacked instead of sharing a line.
  tools_->set_orientation(layout_.narrow() ? Gtk::ORIENTATION_VERTICAL : Gtk::ORIENTATION_HORIZONTAL);
  addButton_->set_sensitive(manage);

  discardChildren(*body_);
  if (controller_->loading()) {
    body_->pack_start(*makeCentredProgress("user_settings_loading", kCentredProgressSize, ProgressSpace::row), false,
                      false);
  } else {
    body_->pack_start(*(layout_.narrow() ? makeCards() : makeTable()), true, true);
  }
  discardChildren(*roleCard_);
  // makeRoleCard reads the selected member without checking it, so it is called only when there is
  // one. Otherwise roleCard_ stays empty.
  if (controller_->selected()) roleCard_->pack_start(*makeRoleCard(), false, false);
  // Newly made GTK widgets start hidden, so the three refilled boxes have to be shown again after
  // each rebuild.
  header_->show_all();
  body_->show_all();
  roleCard_->show_all();
}

Gtk::Widget* UserSettings::makeTable() {
  auto* grid = Gtk::make_managed<Gtk::Grid>();
  grid->set_name("user_settings_table");
  grid->set_column_spacing(16);
  grid->set_row_spacing(8);
  const char* headings[] = {"Name", "Email", "Role", "Status", ""};
  for (int column = 0; column < 5; ++column) {
    Gtk::Label* heading = settingsTabLabel(headings[column], {.weight = 700});
    // Name and Email share the spare width; the other columns keep to their content.
    heading->set_hexpand(column < 2);
    grid->attach(*heading, column, 0);
  }
  int row = 0;
  for (const Member& member : controller_->filteredUsers()) {
    // Each member takes two grid rows, a separator and then the cells. With the headings in row 0,
    // the first member has its separator in row 1 and its cells in row 2, the second in rows 3 and
    // 4.
    grid->attach(*Gtk::make_managed<Gtk::Separator>(), 0, ++row, 5, 1);
    ++row;
    const std::string id = member->id.value_or("");
    // Compares the member itself, not its id, so a member without an id can still be marked as
    // selected.
    const bool selected = member == controller_->selected();
    const std::string cells[] = {nameOf(*member), emailOf(*member), membershipRoleText(*member)};
    for (int column = 0; column < 4; ++column) {
      Gtk::Widget* content = nullptr;
      // Columns 0 to 2 are plain text from cells, named after their column: id "7" gives
      // "user_name_7", "user_email_7" and "user_role_7". Column 3 is the status chip.
      if (column < 3) {
        content = settingsTabLabel(cells[column], {.weight = column == 0 ? std::optional<int>(500) : std::nullopt},
                                   "user_" +
                                       std::string(column == 0   ? "name_"
                                                   : column == 1 ? "email_"
                                                                 : "role_") +
                                       id);
      } else {
        content = chip(CompanyUsersController::statusLabel(*member), "user_status_" + id);
      }
      // A grid row is not a widget that can be tapped or highlighted, so four separate cards share
      // one action and one selected flag and act together as a row. The action holds its own copy
      // of member, as it runs long after the loop is over.
      auto* cell =
          Gtk::make_managed<AppCard>(*content, ThemeStyleProvider::currentTheme(),
                                     AppCardOptions{.padding = EdgeInsets::all(4),
                                                    .onTap = [this, member] { controller_->toggleSelection(member); },
                                                    .isSelected = selected});
      // Only the first cell gets the row's name, so the name occurs once per member.
      if (column == 0) cell->set_name("user_row_" + id);
      grid->attach(*cell, column, row);
    }
    // The menu is attached outside the tappable cells, so opening it does not also toggle the
    // selection.
    grid->attach(*makeMenu(member), 4, row);
  }
  return grid;
}

// The narrow counterpart of makeTable, with one card for a whole member. Rows, names, e-mails,
// roles, statuses and menus carry the same widget names as in the table, so code or styles that
// look them up work in both layouts. The avatar and the "You" chip appear only here.
Gtk::Widget* UserSettings::makeCards() {
  auto* list = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 8);
  list->set_name("user_settings_cards");
  for (const Member& member : controller_->filteredUsers()) {
    const std::string id = member->id.value_or("");
    auto* content = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 12);
    const std::optional<std::string> name = member->user ? member->user->name() : std::nullopt;
    // A missing user or name reaches initialOf as an empty string, with "U" given as the fallback.
    Gtk::Label* avatar = chip(initialOf(name.value_or(""), "U"), "user_avatar_" + id);
    avatar->set_valign(Gtk::ALIGN_START);
    content->pack_start(*avatar, false, false);
    auto* lines = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 4);
    auto* top = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
    top->pack_start(*settingsTabLabel(nameOf(*member), {.weight = 600}, "user_name_" + id), false, false);
    if (controller_->isSignedInUser(*member)) top->pack_start(*chip("You", "user_you_" + id), false, false);
    lines->pack_start(*top, false, false);
    Gtk::Label* email = settingsTabLabel(emailOf(*member), {}, "user_email_" + id);
    email->set_opacity(0.7);
    lines->pack_start(*email, false, false);
    auto* bottom = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
    bottom->pack_start(*chip(membershipRoleText(*member), "user_role_" + id), false, false);
    bottom->pack_start(*chip(CompanyUsersController::statusLabel(*member), "user_status_" + id), false, false);
    // Packed from the end, which puts the menu at the right edge while the chips stay on the left.
    bottom->pack_end(*makeMenu(member), false, false);
    lines->pack_start(*bottom, false, false);
    content->pack_start(*lines, true, true);
    auto* card =
        Gtk::make_managed<AppCard>(*content, ThemeStyleProvider::currentTheme(),
                                   AppCardOptions{.padding = EdgeInsets::all(12),
                                                  .onTap = [this, member] { controller_->toggleSelection(member); },
                                                  .isSelected = member == controller_->selected(),
                                                  .isElevated = true});
    card->set_name("user_row_" + id);
    list->pack_start(*card, false, false);
  }
  return list;
}

Gtk::Widget* UserSettings::makeMenu(const Member& member) {
  // A member that may not be changed gets an empty box rather than null, because both callers
  // dereference the result and pack it.
  if (!controller_->isModifiable(*member)) return Gtk::make_managed<Gtk::Box>();
  const std::string id = member->id.value_or("");
  auto* button = Gtk::make_managed<Gtk::MenuButton>();
  button->set_name("user_menu_" + id);
  button->set_image_from_icon_name("view-more-symbolic");
  button->set_relief(Gtk::RELIEF_NONE);
  button->set_valign(Gtk::ALIGN_CENTER);
  auto* popover = Gtk::make_managed<Gtk::Popover>(*button);
  auto* remove = Gtk::make_managed<Gtk::Button>();
  remove->add(*settingsTabLabel("Remove user", {.color = ThemeStyleProvider::currentTheme().colorScheme.error}));
  remove->set_relief(Gtk::RELIEF_NONE);
  remove->set_name("user_remove_" + id);
  // member is copied into the handler, so the handler does not rely on the list it was drawn from.
  // The popover is closed first, so that it does not stay open beneath the confirmation.
  remove->signal_clicked().connect([this, popover, member] {
    popover->popdown();
    // The this-> is required: the local button called remove hides the method of the same name.
    this->remove(member);
  });
  popover->add(*remove);
  // The popover is not an ordinary child of the button, so the show_all at the end of rebuild does
  // not reach its content.
  remove->show_all();
  button->set_popover(*popover);
  return button;
}

// Offers one check box per available role, of which the member's present one is ticked. The boxes
// are not linked to each other; after a change the whole card is made again from the controller. A
// member must be selected when this is called.
Gtk::Widget* UserSettings::makeRoleCard() {
  const Member& member = controller_->selected();
  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 8);
  column->property_margin() = 16;
  column->pack_start(*settingsTabLabel("Role Management", {.namedSize = "large", .weight = 700}), false, false);
  Gtk::Label* line = settingsTabLabel(controller_->roleExplanation(), {}, "user_role_explanation");
  line->set_opacity(0.7);
  column->pack_start(*line, false, false);
  column->pack_start(*settingsTabLabel("Available Roles", {.weight = 600}), false, false);
  for (const auto& available : CompanyUsersController::availableRoles()) {
    const std::string wire(available.role.toJson());
    auto* box = Gtk::make_managed<Gtk::CheckButton>();
    box->set_name("user_role_box_" + wire);
    auto* texts = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
    texts->pack_start(*settingsTabLabel(wire, {.weight = 600}), false, false);
    Gtk::Label* description = settingsTabLabel(std::string(available.description), {.namedSize = "small"});
    description->set_opacity(0.7);
    texts->pack_start(*description, false, false);
    box->add(*texts);
    // A member without a role is treated as a guest. The tick is set before the handler is
    // connected, so drawing the card cannot send a role change.
    box->set_active(member->role.value_or(Role::guest) == available.role);
    // While a change for this member is under way all the boxes are disabled, so a second one
    // cannot be started from here.
    box->set_sensitive(controller_->roleEnabled(available.role) && !controller_->changingRole(*member));
    const Role role = available.role;
    box->signal_toggled().connect([this, box, member, role] {
      // Only ticking a box sends something. Unticking the present role sends nothing, so this card
      // cannot take a role away without giving another.
      if (box->get_active()) controller_->changeRole(member, role);
    });
    column->pack_start(*box, false, false);
  }
  auto* card = Gtk::make_managed<ContentCard>(*column, ThemeStyleProvider::currentTheme());
  card->set_name("user_role_card");
  return card;
}

void UserSettings::remove(const Member& member) {
  // Read directly instead of through nameOf, so that a nameless member gives "remove this user
  // from the organization" rather than "remove Unknown".
  const std::optional<std::string> name = member->user ? member->user->name() : std::nullopt;
  platform::spawn(scope_,
                  confirmThenWrite(*this, container_,
                                   ConfirmOptions{.title = "Remove User",
                                                  .message = "Are you sure you want to remove " +
                                                             name.value_or("this user") + " from the organization?",
                                                  .confirmLabel = "Remove",
                                                  .name = "remove_user"},
                                   [source = source_, member](platform::ProviderContainer& container) {
                                     container.notifier(companyUsersControllerProvider(source)).removeMember(member);
                                   }));
}

void UserSettings::openAddUser() {
  // Comes before the dialog is built, because showAddUser draws the dialog from the controller's
  // search and add state.
  controller_->addDialogOpened();
  // The coroutine is a lambda without captures that takes what it needs as parameters. Parameters
  // are kept in the coroutine's frame, whereas captures would vanish with the temporary lambda at
  // the first suspension. source is passed by value for the same reason.
  platform::spawn(
      scope_,
      [](Gtk::Widget& tab, platform::ProviderContainer& container, std::string source) -> platform::Future<void> {
        platform::Future<std::optional<bool>> showing =
            showOverlayDialog<bool>(tab, [&container, source](OverlayDialogComplete<bool> complete) {
              // Shared by the search handler and the binding callback, so the state lasts as long
              // as either of them does.
              auto state = std::make_shared<AddUserState>();
              // Looks the controller up anew on each use, so the dialog's handlers keep no
              // reference to it between clicks.
              const auto controller = [&container, source]() -> CompanyUsersController& {
                return container.notifier(companyUsersControllerProvider(source));
              };
              const auto search = [state, controller] {
                const std::string email = state->email->get_text().raw();
                // The e-mail check of the quote dialogs; a blank field is the search's own to refuse.
                if (!trimText(email).empty() && !isValidCustomerEmail(trimText(email))) {
                  // Goes through the controller instead of writing to the error label, since
                  // showAddUser overwrites that label with the controller's error on its next
                  // redraw.
                  controller().refuseSearchForAdd("Please enter a valid email address");
                  return;
                }
                // Trimming served the check alone; the text is passed on as it was typed.
                controller().searchForAdd(email);
              };
              auto column = std::make_unique<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 12);
              column->set_name("add_user_dialog");
              column->property_margin() = 24;
              column->set_size_request(420, -1);
              column->pack_start(*settingsTabLabel("Add New User", {.namedSize = "large", .weight = 700}), false,
                                 false);
              column->pack_start(
                  *settingsTabLabel(
                      "Search for a user by email address to add them to your organisation. Users with the "
                      "same email domain as you will join immediately. Others will receive an invite to "
                      "accept.",
                      {}),
                  false, false);
              auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
              state->email = Gtk::make_managed<Gtk::Entry>();
              state->email->set_name("add_user_email");
              state->email->set_placeholder_text("Email Address");
              state->email->set_input_purpose(Gtk::INPUT_PURPOSE_EMAIL);
              // Enter in the field and a click on the button run the same search, including the
              // address check.
              state->email->signal_activate().connect(search);
              row->pack_start(*state->email, true, true);
              state->search = Gtk::make_managed<Gtk::Button>();
              state->search->set_name("add_user_search");
              state->search->set_image_from_icon_name("system-search-symbolic");
              state->search->signal_clicked().connect(search);
              row->pack_start(*state->search, false, false);
              column->pack_start(*row, false, false);
              state->error = settingsTabLabel("", {.color = ThemeStyleProvider::currentTheme().colorScheme.error},
                                              "add_user_error");
              column->pack_start(*state->error, false, false);
              state->found = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 12);
              state->found->set_name("add_user_found");
              column->pack_start(*state->found, false, false);
              auto* actions = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
              actions->set_halign(Gtk::ALIGN_END);
              auto* cancel = Gtk::make_managed<Gtk::Button>("Cancel");
              cancel->set_name("add_user_cancel");
              // Closes the dialog without an answer, while a finished add completes with true. The
              // awaiting coroutine ignores the difference, as the list is redrawn from the
              // controller.
              cancel->signal_clicked().connect([complete] { complete(std::nullopt); });
              actions->pack_start(*cancel, false, false);
              state->add = Gtk::make_managed<Gtk::Button>("Add User");
              state->add->set_name("add_user_confirm");
              state->add->get_style_context()->add_class("suggested-action");
              // Only starts the add. The dialog closes when showAddUser sees added(), so an add
              // that does not succeed leaves it open.
              state->add->signal_clicked().connect([controller] { controller().addFound(); });
              actions->pack_start(*state->add, false, false);
              column->pack_start(*actions, false, false);
              // Shows everything and then hides the panel and the button again. The no-show-all
              // flags set afterwards stop a later show_all on the dialog from revealing them;
              // showAddUser brings them out with show().
              column->show_all();
              state->found->hide();
              state->add->hide();
              state->add->set_no_show_all(true);
              state->found->set_no_show_all(true);
              // release() gives up the unique pointer's ownership and Gtk::manage passes it to the
              // card, so the column is destroyed with the card and not twice.
              auto card =
                  std::make_unique<ContentCard>(*Gtk::manage(column.release()), ThemeStyleProvider::currentTheme());
              card->set_name("add_user_card");
              // Bound last, because showAddUser writes to the widgets in state and they must all
              // exist by then.
              platform::bindController(
                  *card, container, companyUsersControllerProvider(source),
                  [state, complete](CompanyUsersController& controller) { showAddUser(*state, controller, complete); });
              return card;
            });
        (void)co_await showing;
      }(*this, container_, source_));
}

}  // namespace tessarel
