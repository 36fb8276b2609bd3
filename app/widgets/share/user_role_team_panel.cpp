/*
 * Shows who has access to a record and lets a manager change roles, remove people and revoke
 * invitations. The panel draws what a RosterController, found in the container by key, holds: its
 * callbacks hand a change to that roster, and the binding made in the constructor redraws the rows
 * and the invitations from it. Rows are discarded and built anew on each redraw, as a table or as
 * cards depending on the window width. Colours and the busy state are read while widgets are
 * built, so a theme change or a finished request shows only after a rebuild. A removal first
 * passes through a question that runs as a coroutine.
 */
#include "app/widgets/share/user_role_team_panel.h"

#include <cstdint>
#include "platform/state/widget_binding.h"

#include <gtkmm/button.h>
#include <gtkmm/comboboxtext.h>
#include <gtkmm/entry.h>
#include <gtkmm/grid.h>
#include <gtkmm/label.h>
#include <gtkmm/menu.h>
#include <gtkmm/menubutton.h>
#include <gtkmm/menuitem.h>

#include <algorithm>
#include <array>
#include <exception>
#include <utility>

#include "app/services/providers/signed_in_user_provider.h"
#include "app/widgets/share/share_commit_scope.h"
#include "platform/async/cancellation.h"
#include "platform/async/owned_work.h"
#include "platform/state/provider_container.h"
#include "shared/src/errors/api_error.h"
#include "shared/src/errors/exception_text.h"
#include "shared/src/logging/string_logging_extension.h"
#include "shared/src/models/user.h"
#include "shared/src/models/user_role.h"
#include "shared/src/theme/theme_data.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/utils/date_skeleton_format.h"
#include "shared/src/utils/trim_text.h"
#include "shared/src/widgets/app_card.h"
#include "shared/src/widgets/box_children.h"
#include "shared/src/widgets/context_extensions.h"
#include "shared/src/widgets/decorated_box.h"
#include "shared/src/widgets/icon_button.h"
#include "shared/src/widgets/material_icon.h"
#include "shared/src/widgets/overlay_dialog.h"
#include "shared/src/widgets/styled_markup.h"

namespace tessarel {
namespace {

// The order here is the order in the role menu. Owner is left out, so the menu cannot grant it;
// editable() refuses an owner's row, so no menu has to show a role it lacks.
constexpr std::array<Role::Value, 6> kAssignable = {Role::admin, Role::manager, Role::editor,
                                                    Role::user,  Role::viewer,  Role::guest};

// Folds ASCII letters only. Bytes of other UTF-8 characters pass unchanged, so the text stays
// valid, but "É" and "é" remain different in a search.
std::string lowered(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(g_ascii_tolower(c));
  return out;
}

// The text shown for a role is its JSON name in capitals; roleControl() keeps the JSON name itself
// as the menu id, so this label is never parsed back.
std::string roleLabel(Role role) {
  std::string label(role.toJson());
  for (char& c : label) c = static_cast<char>(g_ascii_toupper(c));
  return label;
}

// The name shown and put into the removal question; empty when the user has no first or last name.
std::string personName(const User* user) {
  if (user == nullptr) return {};
  // Trimming serves only the test for a blank name; the name is returned as stored, with any
  // spaces around it.
  if (const std::optional<std::string> name = user->name(); name && !trimText(*name).empty()) return *name;
  return {};
}

TextStyle bold(TextStyle style) {
  style.fontWeight = 700;
  return style;
}

// A role without an id gives an empty suffix, so the names of widgets built from it end in the
// bare prefix.
std::string roleId(const UserRole& role) { return role.id.value_or(""); }

// `query` must already be lower case, because only the user's fields are folded here. Name and
// e-mail are searched separately, so a query running from one into the other finds nothing.
bool matches(const User* user, const std::string& query) {
  // This test comes before the one for an empty query, so a role without a user is never listed.
  // card() and the table rows rely on that when they read role->user->email unchecked.
  if (user == nullptr) return false;
  if (query.empty()) return true;
  return lowered(user->name().value_or("")).find(query) != std::string::npos ||
         lowered(user->email.value_or("")).find(query) != std::string::npos;
}

// Every text of the panel starts from this left-aligned label, which shortens with an ellipsis
// instead of widening its row. Callers that want it centred change the alignment afterwards. An
// empty `name` leaves the widget name untouched.
Gtk::Label* userRoleTeamPanelLabel(const std::string& text, const TextStyle& style, Color color,
                                   const std::string& name = {}) {
  auto* made = Gtk::make_managed<Gtk::Label>();
  made->set_markup(styledText(text, style, color));
  made->set_halign(Gtk::ALIGN_START);
  made->set_xalign(0);
  made->set_ellipsize(Pango::ELLIPSIZE_END);
  if (!name.empty()) made->set_name(name);
  return made;
}

// A small label on a surface tinted with the primary colour: the "You" mark and a card's plain role.
Gtk::Widget* tintedBadge(const std::string& text, const std::string& name) {
  const ThemeData& theme = ThemeStyleProvider::currentTheme();
  auto* badge = Gtk::make_managed<DecoratedBox>(
      BoxDecoration{.color = theme.colorScheme.primary.withOpacity(0.12), .radius = AppShape::xsBorder});
  badge->set_valign(Gtk::ALIGN_CENTER);
  badge->set_halign(Gtk::ALIGN_START);
  auto* label = userRoleTeamPanelLabel(text, theme.textTheme.labelSmall, theme.colorScheme.primary, name);
  label->set_margin_start(6);
  label->set_margin_end(6);
  label->set_margin_top(1);
  label->set_margin_bottom(1);
  badge->pack_start(*label, false, false);
  return badge;
}

}  // namespace

namespace {

// The roster's key: the one given, else the invitation target's, else one of the panel's own.
std::string rosterKeyOf(const UserRoleTeamPanelOptions& options) {
  // Panels that arrive at the same key ask the container for the same roster, so a given key
  // should be distinct for each record unless sharing is wanted.
  if (!options.key.empty()) return options.key;
  if (options.inviteTarget) {
    return std::string(shareInviteEntityTypeWire(options.inviteTarget->entityType)) + ":" +
           options.inviteTarget->entityId;
  }
  // The counter lives as long as the process and only grows: the first panel with neither key nor
  // target gets "panel-1", the next "panel-2", so two such panels do not share a roster. It has no
  // lock and relies on panels being built on one thread.
  static std::uint64_t made = 0;
  return "panel-" + std::to_string(++made);
}

// `options` is const, so nothing is moved out of it: askRemoval() can still test
// options_.onRemoveUser after the roster has received its source.
RosterSource sourceOf(const UserRoleTeamPanelOptions& options) {
  return RosterSource{.loadUsers = options.loadUsers,
                      .fetchUsers = options.fetchUsers,
                      .addUser = options.onAddUser,
                      .removeUser = options.onRemoveUser,
                      .updateRole = options.onUpdateRole,
                      .inviteTarget = options.inviteTarget,
                      .duplicateMessage = options.texts.duplicateMessage,
                      .canManage = options.canManage};
}

}  // namespace

// The key is worked out from the member options_, since the parameter has been moved from by then.
// Members are initialised in the order of their declaration, so options_ has to stay declared
// before key_.
UserRoleTeamPanel::UserRoleTeamPanel(UserRoleTeamPanelOptions options)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 8), options_(std::move(options)), key_(rosterKeyOf(options_)) {
  set_name("user_role_team_panel");
  platform::ProviderContainer& container = *options_.container;
  roster_ = &container.notifier(rosterControllerProvider(key_));
  const ThemeData& theme = ThemeStyleProvider::currentTheme();
  // Embedded, the parts go straight into the panel; otherwise column_ is replaced by the box
  // inside the card. Everything below packs into column_ and need not know which it is.
  column_ = this;
  Gtk::Box* heading = nullptr;
  if (!options_.embedded) {
    column_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 12);
    card_ = Gtk::make_managed<ContentCard>(*column_, theme, ContentCardOptions{.padding = EdgeInsets::all(16)});
    card_->set_name("user_role_team_panel_card");
    pack_start(*card_, false, false);
    heading = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
    auto* lines = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
    // The title and subtitle start empty and get their text from applyTheme(), which runs once
    // before the panel is shown and again on each theme change.
    title_ = userRoleTeamPanelLabel({}, theme.textTheme.titleMedium, theme.colorScheme.onSurface,
                                    "user_role_team_panel_title");
    subtitle_ = userRoleTeamPanelLabel({}, theme.textTheme.bodySmall, theme.colorScheme.onSurfaceVariant,
                                       "user_role_team_panel_subtitle");
    lines->pack_start(*title_, false, false);
    lines->pack_start(*subtitle_, false, false);
    heading->pack_start(*lines, true, true);
    column_->pack_start(*heading, false, false);
  }
  if (!options_.canManage) {
    auto* badge = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 4);
    badge->set_name("user_role_team_panel_read_only_badge");
    badge->set_halign(options_.embedded ? Gtk::ALIGN_START : Gtk::ALIGN_END);
    badge->set_valign(Gtk::ALIGN_START);
    readOnlyEye_ = Gtk::make_managed<Gtk::Label>();
    badge->pack_start(*readOnlyEye_, false, false);
    readOnly_ = userRoleTeamPanelLabel({}, theme.textTheme.labelSmall, theme.colorScheme.onSurfaceVariant,
                                       "user_role_team_panel_read_only");
    badge->pack_start(*readOnly_, false, false);
    // Full size, the badge closes the heading row; embedded, it stands alone above the filter.
    if (heading != nullptr) {
      heading->pack_end(*badge, false, false);
    } else {
      column_->pack_start(*badge, false, false);
    }
  }

  if (options_.canManage) {
    // The field works on the same roster through the key. The query it passes is ignored because
    // rebuildRows() reads the query from the roster, the one place both kinds of search write to.
    addPeople_ = Gtk::make_managed<AddPeopleField>(AddPeopleFieldOptions{
        .container = options_.container,
        .rosterKey = key_,
        .onQueryChanged = [this](const std::string&) { rebuildRows(); },
    });
    column_->pack_start(*addPeople_, false, false);
  }

  if (!options_.canManage) {
    filter_ = Gtk::make_managed<Gtk::Entry>();
    filter_->set_name("user_role_team_panel_filter");
    filter_->set_placeholder_text("Search users...");
    // The roster's query is put back before the handler is connected, so filling the entry does
    // not count as typing and sets off no rebuild.
    filter_->set_text(roster_->query());
    filter_->signal_changed().connect([this] {
      roster_->setQuery(filter_->get_text());
      rebuildRows();
    });
    column_->pack_start(*filter_, false, false);
  }
  rows_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, options_.embedded ? 4 : 8);
  rows_->set_name("user_role_team_panel_rows");
  column_->pack_start(*rows_, false, false);
  invites_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 4);
  invites_->set_name("user_role_team_panel_invites");
  // Keeps the show_all() below from revealing an empty box; showInvites() alone decides when it is
  // visible.
  invites_->set_no_show_all(true);
  column_->pack_start(*invites_, false, false);
  // Also builds the first rows. It needs roster_ and rows_ to be set, and comes before show_all()
  // so that the texts are in place when the panel appears.
  applyTheme();
  show_all();
  // The callback points roster_ at the controller it is handed before redrawing, because
  // rebuildRows(), showInvites() and the click handlers all go through that pointer.
  platform::bindController(*this, container, rosterControllerProvider(key_), [this](RosterController& roster) {
    roster_ = &roster;
    for (const ScreenNotice& notice : roster.takeNotices()) showNoticeToast(*this, notice);
    rebuildRows();
    showInvites();
  });
  // The record shown now is the one a change is made on.
  roster_->use(sourceOf(options_));
  // The roster turns from table to cards and back as the window crosses the mobile width.
  // Moved into another window (a page's slide runs off screen), it looks again too.
  signal_size_allocate().connect([this](Gtk::Allocation&) { scheduleRelayout(); });
  signal_hierarchy_changed().connect([this](Gtk::Widget*) { scheduleRelayout(); });
  // The connection is kept because the handler captures `this`, which the signal cannot track by
  // itself.
  theme_ = ThemeStyleProvider::signalScreenThemeChanged().connect([this](const ThemeData&) { applyTheme(); });
  // Only a panel that may manage and has an invitation target joins the reload. The reload finds
  // the roster by key when it is asked for and does not capture the panel.
  if (options_.canManage && options_.inviteTarget) {
    // Inside the share dialog, an invitation sent by e-mail shows here once the dialog asks for it.
    commitLink_ = ShareCommitLink::forReload(
        *this, [&container, key = key_] { return container.notifier(rosterControllerProvider(key)).reloadInvites(); });
  }
}

// The theme signal does not belong to the panel and can fire after it is gone; without this, its
// handler would call applyTheme() on a destroyed object.
UserRoleTeamPanel::~UserRoleTeamPanel() { theme_.disconnect(); }

void UserRoleTeamPanel::refresh() { roster_->refresh(); }

// Takes over the five callbacks alone. The key, container, texts, invitation target and canManage
// stay as built, so the panel keeps its roster and its layout while later changes go to the new
// record.
void UserRoleTeamPanel::useRecord(UserRoleTeamPanelOptions options) {
  options_.loadUsers = std::move(options.loadUsers);
  options_.fetchUsers = std::move(options.fetchUsers);
  options_.onAddUser = std::move(options.onAddUser);
  options_.onRemoveUser = std::move(options.onRemoveUser);
  options_.onUpdateRole = std::move(options.onUpdateRole);
  roster_->use(sourceOf(options_));
}

// The colours are part of the markup, so each label is written again. title_ also stands for
// subtitle_, and readOnly_ for readOnlyEye_, since each pair is created together.
void UserRoleTeamPanel::applyTheme() {
  const ThemeData& theme = ThemeStyleProvider::currentTheme();
  if (card_ != nullptr) card_->setDecoration(ContentCard::decorationFor(theme));
  if (title_ != nullptr) {
    title_->set_markup(
        styledText(options_.texts.title, bold(theme.textTheme.titleMedium), theme.colorScheme.onSurface));
    subtitle_->set_markup(styledText(options_.canManage ? options_.texts.subtitle : options_.texts.readOnlySubtitle,
                                     theme.textTheme.bodySmall, theme.colorScheme.onSurfaceVariant));
  }
  if (readOnly_ != nullptr) {
    readOnlyEye_->set_markup(materialIconMarkup("visibility", 16, theme.colorScheme.onSurfaceVariant));
    readOnly_->set_markup(styledText("Read Only", theme.textTheme.labelSmall, theme.colorScheme.onSurfaceVariant));
  }
  if (rows_ != nullptr) rebuildRows();
  // Hidden invitations need no repaint: showInvites() reads the current theme whenever it builds
  // them.
  if (invites_ != nullptr && invites_->get_visible()) showInvites();
}

// Runs on every size allocation, so it returns at once unless the layout has to switch. The
// rebuild is put off because replacing children while GTK is allocating them would disturb the
// layout in progress; relayoutPending_ keeps it to one waiting rebuild.
void UserRoleTeamPanel::scheduleRelayout() {
  if (relayoutPending_ || mobileNow() == mobile_) return;
  relayoutPending_ = true;
  platform::runLater(scope_, [this] {
    relayoutPending_ = false;
    // The width is looked at again, since the window may have gone back across the limit
    // meanwhile. rebuildRows() stores the new choice in mobile_, so the allocation it causes finds
    // nothing to switch and the cycle ends.
    if (mobileNow() != mobile_) rebuildRows();
  });
}

bool UserRoleTeamPanel::mobileNow() const {
  // Out of any window (built, or moved between hosts), the last choice stands until the next allocation.
  const double width = screenWidth(*this);
  return width > 0 ? isMobileWidth(width) : mobile_;
}

// False when the role's user has no id or nobody is signed in. The role's id is known to be
// present at the comparison, so a signed-in user without an id matches no row.
bool UserRoleTeamPanel::isCurrentUser(const UserRole& role) const {
  if (options_.container == nullptr || !role.user || !role.user->id) return false;
  const std::shared_ptr<User> me = options_.container->read(signedInUserProvider);
  return me && me->id == role.user->id;
}

// Decides both the role menu and the remove button, so a row offers both or neither. People cannot
// change or remove themselves here, nor an owner; a missing role counts as Role::user and stays
// editable.
bool UserRoleTeamPanel::editable(const UserRole& role) const {
  return options_.canManage && !isCurrentUser(role) && role.role.value_or(Role::user) != Role::owner;
}

Gtk::Widget* UserRoleTeamPanel::roleControl(const std::shared_ptr<UserRole>& role) {
  const ThemeData& theme = ThemeStyleProvider::currentTheme();
  const Role current = role->role.value_or(Role::user);
  if (!editable(*role)) {
    return userRoleTeamPanelLabel(roleLabel(current), theme.textTheme.labelMedium, theme.colorScheme.onSurfaceVariant,
                                  "user_role_team_panel_role_text_" + roleId(*role));
  }
  auto* menu = Gtk::make_managed<Gtk::ComboBoxText>();
  menu->set_name("user_role_team_panel_role_" + roleId(*role));
  menu->set_valign(Gtk::ALIGN_CENTER);
  for (const Role each : kAssignable) menu->append(std::string(Role(each).toJson()), roleLabel(each));
  // Selected before the handler is connected, so showing the current role does not ask the roster
  // for a change.
  menu->set_active_id(std::string(current.toJson()));
  // Read once, while the row is built; the menu unlocks only when the rows are rebuilt after the
  // roster has finished.
  menu->set_sensitive(!roster_->busy());
  // The handler holds the role by shared pointer, so the record outlives a change of the roster's
  // list. It compares with the role at the moment of choosing, and picking the same one again
  // sends nothing.
  menu->signal_changed().connect([this, menu, role] {
    const std::string chosen = menu->get_active_id();
    if (!chosen.empty() && chosen != role->role.value_or(Role::user).toJson()) {
      roster_->changeRole(role, Role::fromString(chosen));
    }
  });
  return menu;
}

Gtk::Widget* UserRoleTeamPanel::removeControl(const std::shared_ptr<UserRole>& role) {
  const ThemeData& theme = ThemeStyleProvider::currentTheme();
  const std::string id = roleId(*role);
  auto* menu = Gtk::make_managed<Gtk::Menu>();
  auto* item = Gtk::make_managed<Gtk::MenuItem>();
  item->set_name("user_role_team_panel_remove_item_" + id);
  auto* text = Gtk::make_managed<Gtk::Label>();
  text->set_markup(styledText("Remove user", theme.textTheme.bodyMedium, theme.colorScheme.error));
  text->set_halign(Gtk::ALIGN_START);
  item->add(*text);
  // Choosing the item only opens the question; askRemoval() hands the removal on after a yes.
  item->signal_activate().connect([this, role] { askRemoval(role); });
  menu->append(*item);
  // The popup is not a child of the row, so the show_all() at the end of rebuildRows() does not
  // reach it.
  menu->show_all();
  auto* remove = Gtk::make_managed<Gtk::MenuButton>();
  remove->set_name("user_role_team_panel_remove_" + id);
  nameIconControl(*remove, "Remove user");
  remove->set_relief(Gtk::RELIEF_NONE);
  remove->set_valign(Gtk::ALIGN_CENTER);
  auto* icon = Gtk::make_managed<Gtk::Label>();
  icon->set_markup(materialIconMarkup("more_vert", 18, theme.colorScheme.onSurfaceVariant));
  remove->add(*icon);
  remove->set_popup(*menu);
  remove->set_sensitive(!roster_->busy());
  return remove;
}

Gtk::Widget* UserRoleTeamPanel::nameLine(const UserRole& role) {
  const ThemeData& theme = ThemeStyleProvider::currentTheme();
  auto* line = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
  const std::string name = personName(role.user.get());
  line->pack_start(*userRoleTeamPanelLabel(name.empty() ? "Unknown" : name, theme.textTheme.bodyMedium,
                                           theme.colorScheme.onSurface, "user_role_team_panel_name_" + roleId(role)),
                   false, false);
  if (isCurrentUser(role)) {
    line->pack_start(*tintedBadge("You", "user_role_team_panel_you"), false, false);
  }
  return line;
}

// roleColumn_ and actionColumn_ must exist before this is called; rebuildRows() creates them ahead
// of the header.
Gtk::Widget* UserRoleTeamPanel::tableRow(Gtk::Widget& name, Gtk::Widget& email, Gtk::Widget& role,
                                         Gtk::Widget* action) {
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 12);
  // Five equal parts: two for the name, three for the e-mail.
  auto* texts = Gtk::make_managed<Gtk::Grid>();
  // With 548 pixels for the texts, the four gaps of 12 leave 500, or 100 a column: the name gets 2
  // × 100 + 12 = 212, the e-mail 3 × 100 + 24 = 324, with one gap between them.
  texts->set_column_homogeneous(true);
  texts->set_column_spacing(12);
  texts->set_hexpand(true);
  name.set_hexpand(true);
  email.set_hexpand(true);
  name.set_valign(Gtk::ALIGN_CENTER);
  email.set_valign(Gtk::ALIGN_CENTER);
  texts->attach(name, 0, 0, 2, 1);
  texts->attach(email, 2, 0, 3, 1);
  row->pack_start(*texts, true, true);
  // The size group widens this cell and not the control inside it, so a short role text or menu
  // keeps its own width while the columns still line up.
  auto* roleCell = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 0);
  roleCell->pack_start(role, false, false);
  roleColumn_->add_widget(*roleCell);
  row->pack_start(*roleCell, false, false);
  auto* actionCell = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 0);
  // The cell is added even without an action. The header and the rows that cannot be edited thus
  // keep the width of the button column, and their role column stays aligned with the others.
  if (action != nullptr) actionCell->pack_start(*action, false, false);
  actionColumn_->add_widget(*actionCell);
  row->pack_start(*actionCell, false, false);
  return row;
}

// Needs a role whose user is set, which the filter in rebuildRows() ensures.
Gtk::Widget* UserRoleTeamPanel::card(const std::shared_ptr<UserRole>& role) {
  const ThemeData& theme = ThemeStyleProvider::currentTheme();
  const std::string id = roleId(*role);
  auto* content = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 12);
  auto* top = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 12);
  auto* avatar = Gtk::make_managed<DecoratedBox>(
      BoxDecoration{.color = theme.colorScheme.primary.withOpacity(0.12), .radius = AppShape::smBorder});
  avatar->set_size_request(40, 40);
  avatar->set_valign(Gtk::ALIGN_CENTER);
  const std::string name = personName(role->user.get());
  // Glib::ustring counts characters, not bytes, so "élan" gives "É"; cutting a std::string after
  // one byte would leave broken UTF-8 in the markup.
  const std::string letter = name.empty() ? "U" : Glib::ustring(name).substr(0, 1).uppercase().raw();
  auto* initial = userRoleTeamPanelLabel(letter, theme.textTheme.titleMedium, theme.colorScheme.primary,
                                         "user_role_team_panel_avatar_" + id);
  initial->set_halign(Gtk::ALIGN_CENTER);
  avatar->pack_start(*initial, true, true);
  top->pack_start(*avatar, false, false);
  auto* lines = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
  lines->pack_start(*nameLine(*role), false, false);
  lines->pack_start(*userRoleTeamPanelLabel(role->user->email.value_or("Unknown"), theme.textTheme.bodySmall,
                                            theme.colorScheme.onSurfaceVariant),
                    false, false);
  top->pack_start(*lines, true, true);
  content->pack_start(*top, false, false);
  auto* bottom = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  if (editable(*role)) {
    bottom->pack_start(*roleControl(role), false, false);
    bottom->pack_end(*removeControl(role), false, false);
  } else {
    bottom->pack_start(*tintedBadge(roleLabel(role->role.value_or(Role::user)), "user_role_team_panel_role_text_" + id),
                       false, false);
  }
  content->pack_start(*bottom, false, false);
  auto* made = Gtk::make_managed<AppCard>(*content, theme, AppCardOptions{.padding = EdgeInsets::all(12)});
  made->set_name("user_role_team_panel_row_" + id);
  return made;
}

// Replaces all rows, whatever changed: the roster, the query, the theme or the layout. Widgets
// from an earlier build must not be kept, as they are discarded here.
void UserRoleTeamPanel::rebuildRows() {
  discardChildren(*rows_);
  const ThemeData& theme = ThemeStyleProvider::currentTheme();
  if (rows_ == nullptr || roster_ == nullptr) return;
  const std::string filterText = roster_->query();
  const std::string query = lowered(filterText);
  // Records which layout these rows are built for; scheduleRelayout() compares the window against
  // it to see whether a switch is due.
  mobile_ = mobileNow();
  std::vector<std::shared_ptr<UserRole>> listed;
  for (const std::shared_ptr<UserRole>& role : roster_->roles()) {
    if (role && matches(role->user.get(), query)) listed.push_back(role);
  }
  if (listed.empty()) {
    auto* empty = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 8);
    if (!options_.embedded) {
      auto* icon = Gtk::make_managed<Gtk::Label>();
      icon->set_markup(materialIconMarkup("people", 48, theme.colorScheme.onSurfaceVariant));
      empty->pack_start(*icon, false, false);
      empty->set_halign(Gtk::ALIGN_CENTER);
      empty->set_margin_top(24);
      empty->set_margin_bottom(24);
    }
    // An empty list has two meanings: without a query nobody has access yet, with one the search
    // found no one.
    auto* text = userRoleTeamPanelLabel(query.empty() ? options_.texts.emptyText : "No users match your search",
                                        theme.textTheme.bodyMedium, theme.colorScheme.onSurfaceVariant,
                                        "user_role_team_panel_empty");
    if (!options_.embedded) text->set_halign(Gtk::ALIGN_CENTER);
    empty->pack_start(*text, false, false);
    rows_->pack_start(*empty, false, false);
  } else if (mobile_) {
    for (const std::shared_ptr<UserRole>& role : listed) rows_->pack_start(*card(role), false, false);
  } else {
    // Each table gets new size groups, so its column widths come from its own cells and not from
    // those of the table before.
    roleColumn_ = Gtk::SizeGroup::create(Gtk::SIZE_GROUP_HORIZONTAL);
    actionColumn_ = Gtk::SizeGroup::create(Gtk::SIZE_GROUP_HORIZONTAL);
    const auto heading = [&theme](const std::string& text) {
      return userRoleTeamPanelLabel(text, bold(theme.textTheme.labelMedium), theme.colorScheme.onSurfaceVariant);
    };
    Gtk::Widget* header = tableRow(*heading("Name"), *heading("Email"), *heading("Role"), nullptr);
    header->set_name("user_role_team_panel_table_header");
    rows_->pack_start(*header, false, false);
    for (const std::shared_ptr<UserRole>& role : listed) {
      // roleControl() falls back to plain text by itself, but removeControl() builds a button for
      // any role, so editable() has to be asked here.
      Gtk::Widget* row =
          tableRow(*nameLine(*role),
                   *userRoleTeamPanelLabel(role->user->email.value_or("Unknown"), theme.textTheme.bodyMedium,
                                           theme.colorScheme.onSurfaceVariant),
                   *roleControl(role), editable(*role) ? removeControl(role) : nullptr);
      row->set_name("user_role_team_panel_row_" + roleId(*role));
      rows_->pack_start(*row, false, false);
    }
  }
  // New GTK 3 widgets start hidden, so the rows just packed have to be shown even when the panel
  // is already on screen.
  rows_->show_all();
}

void UserRoleTeamPanel::showInvites() {
  // While the roster has no invitations to show, the box is left as it is, hidden after
  // construction.
  if (invites_ == nullptr || roster_ == nullptr || !roster_->invitesShown()) return;
  const std::vector<ShareInvite>& invites = roster_->invites();
  const std::optional<std::string>& error = roster_->invitesError();
  discardChildren(*invites_);
  const ThemeData& theme = ThemeStyleProvider::currentTheme();
  // An error takes the place of the whole list, so invitations are not listed beside a message
  // saying they could not be loaded.
  if (error) {
    invites_->pack_start(
        *userRoleTeamPanelLabel("Unable to load pending invitations: " + *error, theme.textTheme.bodySmall,
                                theme.colorScheme.error, "user_role_team_panel_invites_error"),
        false, false);
  } else if (!invites.empty()) {
    invites_->pack_start(*userRoleTeamPanelLabel("Pending invitations", theme.textTheme.titleSmall,
                                                 theme.colorScheme.onSurface, "user_role_team_panel_invites_heading"),
                         false, false);
    for (const ShareInvite& invite : invites) {
      auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
      row->set_name("user_role_team_panel_invite_" + invite.id);
      auto* lines = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
      lines->pack_start(
          *userRoleTeamPanelLabel(invite.invitedEmail, theme.textTheme.bodyMedium, theme.colorScheme.onSurface), false,
          false);
      // A role of "editor" reads "EDITOR"; the expiry is added only when the invitation has one.
      std::string detail = invite.role;
      for (char& c : detail) c = static_cast<char>(g_ascii_toupper(c));
      if (invite.expiresAt) detail += " — expires " + formatDatePattern(*invite.expiresAt, "yyyy-MM-dd");
      lines->pack_start(*userRoleTeamPanelLabel(detail, theme.textTheme.bodySmall, theme.colorScheme.onSurfaceVariant,
                                                "user_role_team_panel_invite_detail_" + invite.id),
                        false, false);
      row->pack_start(*lines, true, true);
      auto* revoke = Gtk::make_managed<Gtk::Button>();
      revoke->set_name("user_role_team_panel_revoke_" + invite.id);
      nameIconControl(*revoke, "Revoke invitation");
      revoke->set_relief(Gtk::RELIEF_NONE);
      auto* icon = Gtk::make_managed<Gtk::Label>();
      icon->set_markup(materialIconMarkup("cancel", 18, theme.colorScheme.error));
      revoke->add(*icon);
      // The invitation is captured by value: the loop's reference points into the roster's list,
      // which may have changed by the time the button is clicked.
      revoke->signal_clicked().connect([this, invite] { roster_->revoke(invite); });
      row->pack_start(*revoke, false, false);
      invites_->pack_start(*row, false, false);
    }
  }
  // The box itself is left out of show_all(), so its rows are shown one by one.
  for (Gtk::Widget* child : invites_->get_children()) child->show_all();
  // Hides the box again once the last invitation is gone and no error is left, so no empty gap
  // remains.
  invites_->set_visible(error.has_value() || !invites.empty());
}

// Does nothing while the roster is busy or when no removal callback was given, so no question
// appears that could lead nowhere.
void UserRoleTeamPanel::askRemoval(std::shared_ptr<UserRole> userRole) {
  if (roster_->busy() || !options_.onRemoveUser) return;
  platform::spawn(scope_, runAskRemoval(*this, *options_.container, key_, options_.texts, std::move(userRole)));
}

// Key, texts and role are passed by value, so they live in the coroutine and stay valid while the
// question is open. The panel serves only to show the question and is not touched after the wait.
platform::Future<void> UserRoleTeamPanel::runAskRemoval(Gtk::Widget& panel, platform::ProviderContainer& container,
                                                        std::string key, UserRoleTeamPanelTexts texts,
                                                        std::shared_ptr<UserRole> userRole) {
  std::string message = texts.removeConfirmation;
  const std::string name = personName(userRole->user.get());
  const std::string shown = name.empty() ? std::string("this user") : name;
  // Every "{name}", and none that a name itself brings along.
  for (std::size_t at = message.find("{name}"); at != std::string::npos; at = message.find("{name}", at)) {
    message.replace(at, 6, shown);
    // Continues after the inserted name. With "Remove {name}?" and "Ann", the match at 7 is
    // replaced and the search goes on at 10; a user called "{name}" is therefore inserted once and
    // not replaced for ever.
    at += shown.size();
  }
  platform::Future<bool> asking = confirm(panel, {.title = texts.removeTitle,
                                                  .message = message,
                                                  .confirmLabel = "Remove",
                                                  .name = "user_role_team_panel_remove_question"});
  // Stays false when the wait ends in an exception, so a question that fails or is cancelled
  // counts as a no and removes nobody.
  bool agreed = false;
  try {
    agreed = co_await asking;
  } catch (...) {
  }
  // The question belongs to the panel; the removal, once confirmed, to the roster.
  if (!agreed || container.isDisposed() || !container.exists(rosterControllerProvider(key))) co_return;
  // The roster is looked up by key again instead of being held as a pointer across the wait, since
  // it may have gone while the question was open.
  container.notifier(rosterControllerProvider(key)).remove(std::move(userRole));
}

}  // namespace tessarel
