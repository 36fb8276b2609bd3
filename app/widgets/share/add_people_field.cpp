/*
 * Draws a people picker from two sources, a shared roster controller and the list of company
 * members, and sends each user action back to that controller. The controller holds the query, the
 * picked users, the roles and the progress flags; the widget itself keeps the member list, the
 * last member error and a marker of the last clearing it showed. Typing, a roster change or a
 * member change ends in rebuild(), which redraws the suggestions and then the selection below
 * them. The picked users are committed either by the Add button here or, inside a share dialog,
 * through the commit link.
 */
#include "app/widgets/share/add_people_field.h"

#include <gtkmm/button.h>
#include <gtkmm/checkbutton.h>
#include <gtkmm/comboboxtext.h>
#include <gtkmm/entry.h>
#include <gtkmm/flowbox.h>
#include <gtkmm/label.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/spinner.h>

#include <algorithm>
#include <array>
#include <exception>
#include <regex>
#include <utility>

#include "app/services/providers/company_members_provider.h"
#include "app/widgets/share/share_commit_scope.h"
#include "platform/state/async_value.h"
#include "platform/state/widget_binding.h"
#include "shared/src/errors/api_error.h"
#include "shared/src/errors/exception_text.h"
#include "shared/src/models/user.h"
#include "shared/src/models/user_role.h"
#include "shared/src/theme/theme_data.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/utils/trim_text.h"
#include "shared/src/widgets/box_children.h"
#include "shared/src/widgets/material_icon.h"
#include "shared/src/widgets/styled_markup.h"

namespace tessarel {
namespace {

// The order here is the order of the rows in the role box of the selection.
constexpr std::array<Role::Value, 6> kGrantable = {Role::admin, Role::manager, Role::editor,
                                                   Role::user,  Role::viewer,  Role::guest};
// Invitations offer a narrower choice than grants: admin and manager are left out.
constexpr std::array<Role::Value, 4> kInvitable = {Role::editor, Role::user, Role::viewer, Role::guest};
constexpr int kSuggestionsMaxHeight = 168;

// Lowers ASCII letters only, whatever the locale, and leaves other bytes alone, so UTF-8 text
// stays intact. "Ann" matches "ann", but an accented capital does not match its small form.
std::string lowerCased(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(g_ascii_tolower(c));
  return out;
}

// A user without an email yields an empty string, which sorts first and matches no typed text.
std::string emailOf(const User& user) { return user.email.value_or(""); }

// The label is managed, so the container it is packed into owns it. It ellipsizes by default; a
// caller that wants the whole text on several lines has to turn that off, as the role description
// does. An empty name leaves the widget name unset.
Gtk::Label* fieldLabel(const std::string& text, const TextStyle& style, Color color, const std::string& name = {}) {
  auto* made = Gtk::make_managed<Gtk::Label>();
  made->set_markup(styledText(text, style, color));
  made->set_halign(Gtk::ALIGN_START);
  made->set_xalign(0);
  made->set_ellipsize(Pango::ELLIPSIZE_END);
  if (!name.empty()) made->set_name(name);
  return made;
}

void sortByEmail(std::vector<std::shared_ptr<User>>& users) {
  std::stable_sort(users.begin(), users.end(), [](const std::shared_ptr<User>& a, const std::shared_ptr<User>& b) {
    return emailOf(*a) < emailOf(*b);
  });
}

}  // namespace

std::string addPeopleRoleDescription(Role role) {
  switch (role) {
    case Role::admin:
      return "Full access to all features";
    case Role::manager:
      return "Can manage access and content";
    case Role::editor:
      return "Can edit and modify content";
    case Role::user:
      return "Standard access";
    case Role::viewer:
      return "Read-only access";
    // Guest, which both role lists offer, gets its text here, as does any value without a case of
    // its own.
    default:
      return "Limited access";
  }
}

AddPeopleField::AddPeopleField(AddPeopleFieldOptions options)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 6), options_(std::move(options)) {
  set_name("add_people_field");
  const ThemeData& theme = ThemeStyleProvider::currentTheme();
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 4);
  input_ = Gtk::make_managed<Gtk::Entry>();
  input_->set_name("add_people_field_input");
  input_->set_placeholder_text("Add people by name or email");
  input_->set_input_purpose(Gtk::INPUT_PURPOSE_EMAIL);
  input_->set_icon_from_icon_name("system-search-symbolic");
  input_->signal_changed().connect([this] {
    // Text that already equals the stored query came from the controller, or was handled before.
    // Returning here keeps the set_text calls below from sending the query back and rebuilding
    // once more.
    if (input_->get_text() == roster_->query()) return;
    roster_->setQuery(input_->get_text());
    if (options_.onQueryChanged) options_.onQueryChanged(input_->get_text());
    rebuild();
  });
  input_->signal_activate().connect([this] {
    // Enter does nothing while a lookup is running, the same guard as on the lookup button.
    if (!roster_->lookingUp()) search();
  });
  row->pack_start(*input_, true, true);
  clear_ = Gtk::make_managed<Gtk::Button>();
  clear_->set_name("add_people_field_clear");
  clear_->set_tooltip_text("Clear");
  clear_->set_relief(Gtk::RELIEF_NONE);
  clear_->add(*makeMaterialIcon("close", 18));
  // The show_all() further down must not reveal this button; rebuild() alone decides, and shows it
  // while the trimmed text is not empty.
  clear_->set_no_show_all(true);
  // Emptying the entry fires its changed signal, so the handler above stores the query, tells the
  // owner and rebuilds.
  clear_->signal_clicked().connect([this] { input_->set_text(""); });
  row->pack_start(*clear_, false, false);
  pack_start(*row, false, false);
  error_ = fieldLabel("", theme.textTheme.bodySmall, theme.colorScheme.error, "add_people_field_error");
  error_->set_line_wrap(true);
  // Kept out of show_all() as well, so that the line appears only while the roster has a field
  // error.
  error_->set_no_show_all(true);
  pack_start(*error_, false, false);
  // This box and the selection box stay for the life of the field; a rebuild replaces only their
  // children. The entry is never rebuilt, so typing keeps its focus and cursor.
  suggestions_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  pack_start(*suggestions_, false, false);
  selection_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 6);
  selection_->set_name("add_people_field_selection");
  pack_start(*selection_, false, false);
  show_all();
  // The commit link below keeps a reference to this container, so the container has to outlive the
  // link.
  platform::ProviderContainer& container = *options_.container;
  const std::string key = options_.rosterKey;
  // Bound only after all the widgets exist, because the callback rebuilds them. The lines after
  // the binding read roster_ directly, so they depend on the callback having run once by then.
  platform::bindController(*this, container, rosterControllerProvider(key), [this](RosterController& roster) {
    roster_ = &roster;
    // What the controller emptied (after an add or an invitation) empties here.
    if (clearedShown_ != roster.cleared()) {
      // The marker is stored before the entry and the owner are touched, so a nested run of this
      // callback does not handle the same clearing twice.
      clearedShown_ = roster.cleared();
      if (input_->get_text() != roster.query()) {
        input_->set_text(roster.query());
        // The changed handler returns early for this text, since it equals the query, so the owner
        // has to be told here.
        if (options_.onQueryChanged) options_.onQueryChanged(roster.query());
      }
    }
    rebuild();
  });
  // Clearings that happened before this field was built count as already shown.
  clearedShown_ = roster_->cleared();
  // A field built again shows what was typed.
  input_->set_text(roster_->query());
  {
    // Comes after the roster binding because its rebuild() reads roster_.
    platform::bindProvider(*this, container, companyMembersProvider,
                           [this](const platform::AsyncValue<std::vector<std::shared_ptr<UserRole>>>& members) {
                             // Both are reset first, so at most one of them is set afterwards.
                             // With neither set, rebuild() shows the spinner; that includes a
                             // reload that still carries an old error, as an error counts only
                             // once loading has ended.
                             members_.reset();
                             membersError_.reset();
                             if (const auto* listed = members.value()) {
                               members_ = *listed;
                             } else if (const auto* failed = members.error(); failed && !members.isLoading()) {
                               membersError_ = failed->message();
                             }
                             rebuild();
                           });
  }
  // Inside the share dialog the selection waits for Done; the grants are the roster's.
  commitLink_ = ShareCommitLink::forCommit(
      *this, [&container, key] { return container.notifier(rosterControllerProvider(key)).commitSelection(); });
  // Earlier rebuilds ran before commitLink_ was set and so drew the layout with the Add button.
  // This one can see the dialog. Setting the entry text above does not rebuild, because the text
  // equals the query.
  rebuild();
}

AddPeopleField::~AddPeopleField() = default;

// Also false while the constructor has not yet set the link.
bool AddPeopleField::insideDialog() const { return commitLink_ && commitLink_->controller() != nullptr; }

// Entries without a role, a user or an id match nobody.
bool AddPeopleField::onRoster(const std::string& userId) const {
  return std::any_of(roster_->roles().begin(), roster_->roles().end(),
                     [&userId](const std::shared_ptr<UserRole>& role) {
                       return role && role->user && role->user->id && *role->user->id == userId;
                     });
}

// Builds the list in steps: members not yet on the roster, one per id, sorted, filtered by the
// typed text, then the looked-up user. Members that have not loaded count as an empty list.
std::vector<std::shared_ptr<User>> AddPeopleField::suggestions() const {
  std::vector<std::shared_ptr<User>> users;
  for (const auto& member : members_.value_or(std::vector<std::shared_ptr<UserRole>>{})) {
    if (!member || !member->user || !member->user->id || onRoster(*member->user->id)) continue;
    const auto same = std::find_if(users.begin(), users.end(), [&member](const std::shared_ptr<User>& user) {
      return user->id == member->user->id;
    });
    // When an id occurs twice, the later user replaces the earlier one in its place, so each id
    // gives one row.
    if (same == users.end()) {
      users.push_back(member->user);
    } else {
      *same = member->user;
    }
  }
  sortByEmail(users);
  const std::string typed = input_->get_text();
  const std::string query = lowerCased(trimText(typed));
  if (!query.empty()) {
    std::erase_if(users, [&query](const std::shared_ptr<User>& user) {
      return lowerCased(emailOf(*user)).find(query) == std::string::npos &&
             lowerCased(user->name().value_or("")).find(query) == std::string::npos;
    });
  }
  // Merged after the filter, so the user that a lookup found is listed even if neither email nor
  // name contains the typed text. It replaces a member with the same id, and the list is sorted
  // again because its email may differ.
  if (const std::shared_ptr<User>& lookedUp = roster_->lookedUp()) {
    const auto same = std::find_if(users.begin(), users.end(),
                                   [&lookedUp](const std::shared_ptr<User>& user) { return user->id == lookedUp->id; });
    if (same == users.end()) {
      users.push_back(lookedUp);
    } else {
      *same = lookedUp;
    }
    sortByEmail(users);
  }
  return users;
}

// Returns the trimmed, lower-cased address to invite, or nothing if the roster's source has no
// invite target, the text is not a full address, or the person is already on the roster or among
// the rows shown.
std::optional<std::string> AddPeopleField::inviteCandidate(const std::vector<std::shared_ptr<User>>& shown) const {
  if (!roster_->source().inviteTarget) return std::nullopt;
  static const std::regex kEmailPattern(R"(^[^@\s]+@[^@\s]+\.[^@\s]+$)");
  const std::string typed = input_->get_text();
  const std::string address = lowerCased(trimText(typed));
  if (!std::regex_match(address, kEmailPattern)) return std::nullopt;
  // Needed besides the check of the shown rows, because suggestions() leaves out people on the
  // roster; without it they could be invited again.
  for (const auto& role : roster_->roles()) {
    if (role && role->user && lowerCased(emailOf(*role->user)) == address) return std::nullopt;
  }
  for (const auto& user : shown) {
    if (lowerCased(emailOf(*user)) == address) return std::nullopt;
  }
  return address;
}

void AddPeopleField::rebuild() {
  const ThemeData& theme = ThemeStyleProvider::currentTheme();
  const std::optional<std::string>& failure = roster_->fieldError();
  error_->set_markup(styledText(failure.value_or(""), theme.textTheme.bodySmall, theme.colorScheme.error));
  error_->set_visible(failure.has_value());
  const std::optional<ShareInviteTarget>& target = roster_->source().inviteTarget;
  const std::string typedText = input_->get_text();
  const std::string typed(trimText(typedText));
  clear_->set_visible(!typed.empty());
  discardChildren(*suggestions_);
  // A member error takes precedence, then the spinner while there is no list, then the
  // suggestions. No rows are offered in the first two cases.
  if (membersError_) {
    suggestions_->pack_start(*fieldLabel("Unable to load company users: " + *membersError_, theme.textTheme.bodySmall,
                                         theme.colorScheme.error, "add_people_field_members_error"),
                             false, false);
  } else if (!members_) {
    auto* spinner = Gtk::make_managed<Gtk::Spinner>();
    spinner->set_name("add_people_field_loading");
    spinner->start();
    suggestions_->pack_start(*spinner, false, false);
  } else {
    const std::vector<std::shared_ptr<User>> shown = suggestions();
    // A lookup is offered only without an invite target and an invitation only with one, so the
    // two rows never appear together. The lookup row also goes away once a user has been found.
    const bool lookupWanted = !target && typed.find('@') != std::string::npos && !roster_->lookedUp();
    const std::optional<std::string> candidate = inviteCandidate(shown);
    // With nothing typed and nobody to suggest, no list is drawn, not even an empty frame.
    if (!shown.empty() || lookupWanted || candidate || !typed.empty()) {
      auto* scroller = Gtk::make_managed<Gtk::ScrolledWindow>();
      scroller->set_name("add_people_field_suggestions");
      scroller->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
      scroller->set_propagate_natural_height(true);
      scroller->set_max_content_height(kSuggestionsMaxHeight);
      scroller->set_shadow_type(Gtk::SHADOW_IN);
      auto* list = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
      for (const std::shared_ptr<User>& user : shown) {
        const std::string id = user->id.value_or("");
        const std::string name = user->name().value_or("");
        auto* tick = Gtk::make_managed<Gtk::CheckButton>();
        tick->set_name("add_people_field_user_" + id);
        auto* lines = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
        lines->pack_start(
            *fieldLabel(name.empty() ? "Unknown" : name, theme.textTheme.bodyMedium, theme.colorScheme.onSurface),
            false, false);
        if (user->email) {
          lines->pack_start(*fieldLabel(*user->email, theme.textTheme.bodySmall, theme.colorScheme.onSurfaceVariant),
                            false, false);
        }
        tick->add(*lines);
        const std::vector<std::shared_ptr<User>>& picked = roster_->selected();
        // The tick is set before its handler is connected; otherwise drawing an already picked
        // user would call toggle() on the roster.
        tick->set_active(std::any_of(picked.begin(), picked.end(),
                                     [&id](const std::shared_ptr<User>& each) { return each->id == id; }));
        // The selection must not change while it is being added.
        tick->set_sensitive(!roster_->adding());
        tick->signal_toggled().connect([this, tick, user] { roster_->toggle(user, tick->get_active()); });
        list->pack_start(*tick, false, false);
      }
      // A candidate exists only when the invite target is set, which is why target is dereferenced
      // below without a check.
      if (candidate) {
        auto* tile = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
        tile->set_name("add_people_invite_tile");
        auto* lines = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
        lines->pack_start(*fieldLabel("Invite \"" + *candidate + "\"", theme.textTheme.bodyMedium,
                                      theme.colorScheme.onSurface, "add_people_invite_title"),
                          false, false);
        auto* subtitle = fieldLabel(
            "No account yet — they will get a link to " + target->label + " and can register while opening it.",
            theme.textTheme.bodySmall, theme.colorScheme.onSurfaceVariant);
        subtitle->set_line_wrap(true);
        lines->pack_start(*subtitle, false, false);
        tile->pack_start(*lines, true, true);
        // While an invitation is on its way the spinner takes the place of both the role box and
        // the button, so a second one cannot be started from this row.
        if (roster_->inviting()) {
          auto* spinner = Gtk::make_managed<Gtk::Spinner>();
          spinner->start();
          tile->pack_start(*spinner, false, false);
        } else {
          auto* role = Gtk::make_managed<Gtk::ComboBoxText>();
          role->set_name("add_people_invite_role");
          // The JSON name serves as both id and visible text, and the changed handler turns the id
          // back into a role with fromString().
          for (const Role each : kInvitable)
            role->append(std::string(Role(each).toJson()), std::string(Role(each).toJson()));
          role->set_active_id(std::string(roster_->inviteRole().toJson()));
          role->signal_changed().connect(
              [this, role] { roster_->setInviteRole(Role::fromString(std::string(role->get_active_id()))); });
          tile->pack_start(*role, false, false);
          auto* invite = Gtk::make_managed<Gtk::Button>("Invite");
          invite->set_name("add_people_invite_button");
          // The address is copied into the handler, as candidate ends with this call of rebuild().
          invite->signal_clicked().connect([this, address = *candidate] { roster_->invite(address); });
          tile->pack_start(*invite, false, false);
        }
        list->pack_start(*tile, false, false);
      }
      // Given the outer condition, this is reached only with some text typed, for instance "bob"
      // when no member matches.
      if (shown.empty() && !lookupWanted && !candidate) {
        list->pack_start(
            *fieldLabel("No match. Type a full email address to invite someone new.", theme.textTheme.bodySmall,
                        theme.colorScheme.onSurfaceVariant, "add_people_field_no_match"),
            false, false);
      }
      if (lookupWanted) {
        auto* lookup = Gtk::make_managed<Gtk::Button>();
        lookup->set_name("add_people_field_lookup");
        lookup->set_relief(Gtk::RELIEF_NONE);
        auto* content = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
        if (roster_->lookingUp()) {
          auto* spinner = Gtk::make_managed<Gtk::Spinner>();
          spinner->start();
          content->pack_start(*spinner, false, false);
        } else {
          content->pack_start(*makeMaterialIcon("search", 18), false, false);
        }
        content->pack_start(*Gtk::make_managed<Gtk::Label>("Search for \"" + typed + "\""), false, false);
        lookup->add(*content);
        lookup->signal_clicked().connect([this] {
          if (!roster_->lookingUp()) search();
        });
        list->pack_start(*lookup, false, false);
      }
      scroller->add(*list);
      // GTK 3 sizes a scrolled list by its first rows only; ask for the rows it holds, up to the bound.
      const int rows = static_cast<int>(list->get_children().size());
      // Counts 44 for each row, the invite, lookup and no-match rows included: two rows ask for
      // 88, while four would need 176 and are held at 168.
      scroller->set_min_content_height(std::min(kSuggestionsMaxHeight, rows * 44));
      suggestions_->pack_start(*scroller, false, false);
    }
  }
  suggestions_->show_all();
  rebuildSelection();
}

void AddPeopleField::rebuildSelection() {
  const ThemeData& theme = ThemeStyleProvider::currentTheme();
  discardChildren(*selection_);
  const std::vector<std::shared_ptr<User>>& selected = roster_->selected();
  const bool adding = roster_->adding();
  if (selected.empty()) {
    // Hides the whole block, role box included; the show_all() at the end brings it back once
    // someone is picked.
    selection_->hide();
    return;
  }
  auto* chips = Gtk::make_managed<Gtk::FlowBox>();
  chips->set_selection_mode(Gtk::SELECTION_NONE);
  for (const std::shared_ptr<User>& user : selected) {
    const std::string id = user->id.value_or("");
    auto* chip = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 2);
    chip->set_name("add_people_field_chip_" + id);
    chip->get_style_context()->add_class("share-chip");
    const std::string label = user->email ? *user->email : user->name().value_or("Unknown");
    chip->pack_start(*fieldLabel(label, theme.textTheme.labelMedium, theme.colorScheme.onSurface), false, false);
    // Chips lose their remove button during an add, for the same reason that the ticks are
    // disabled.
    if (!adding) {
      auto* remove = Gtk::make_managed<Gtk::Button>();
      remove->set_name("add_people_field_chip_remove_" + id);
      remove->set_relief(Gtk::RELIEF_NONE);
      remove->add(*makeMaterialIcon("close", 14));
      remove->signal_clicked().connect([this, user] { roster_->toggle(user, false); });
      chip->pack_start(*remove, false, false);
    }
    chips->add(*chip);
  }
  selection_->pack_start(*chips, false, false);
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  row->pack_start(*fieldLabel("Role", theme.textTheme.labelMedium, theme.colorScheme.onSurfaceVariant), false, false);
  auto* role = Gtk::make_managed<Gtk::ComboBoxText>();
  role->set_name("add_people_field_role");
  for (const Role each : kGrantable) role->append(std::string(Role(each).toJson()), std::string(Role(each).toJson()));
  // Set before the handler is connected, so that showing the stored role does not write it back to
  // the roster.
  role->set_active_id(std::string(roster_->role().toJson()));
  role->set_sensitive(!adding);
  role->signal_changed().connect(
      [this, role] { roster_->setRole(Role::fromString(std::string(role->get_active_id()))); });
  row->pack_start(*role, false, false);
  // Inside a dialog there is no Add button, only a spinner while adding; the commit then comes
  // through the link made in the constructor.
  const bool inside = insideDialog();
  auto* description =
      fieldLabel(addPeopleRoleDescription(roster_->role()) + (inside ? " — applied when you press Done" : ""),
                 theme.textTheme.bodySmall, theme.colorScheme.onSurfaceVariant, "add_people_field_role_description");
  description->set_ellipsize(Pango::ELLIPSIZE_NONE);
  description->set_line_wrap(true);
  row->pack_start(*description, true, true);
  if (inside) {
    if (adding) {
      auto* spinner = Gtk::make_managed<Gtk::Spinner>();
      spinner->start();
      row->pack_end(*spinner, false, false);
    }
  } else {
    auto* add = Gtk::make_managed<Gtk::Button>();
    add->set_name("add_people_field_add");
    add->get_style_context()->add_class("suggested-action");
    if (adding) {
      auto* spinner = Gtk::make_managed<Gtk::Spinner>();
      spinner->start();
      add->add(*spinner);
    } else {
      // One picked user gives "Add", three give "Add 3".
      add->set_label(selected.size() == 1 ? "Add" : "Add " + std::to_string(selected.size()));
    }
    add->set_sensitive(!adding);
    // The outcome is the roster's to tell.
    add->signal_clicked().connect([this] { roster_->commitSelection().dropFailure(); });
    row->pack_end(*add, false, false);
  }
  selection_->pack_start(*row, false, false);
  selection_->show_all();
}

// lookUp() takes no text, so the current entry text is stored as the query first.
void AddPeopleField::search() {
  roster_->setQuery(input_->get_text());
  roster_->lookUp();
}

// Hands the caller the roster's own future, failure included, whereas the Add button drops the
// failure.
platform::Future<bool> AddPeopleField::commitSelection() { return roster_->commitSelection(); }

}  // namespace tessarel
