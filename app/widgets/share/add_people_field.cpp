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
#include "platform/async/cancellation.h"
#include "platform/async/owned_work.h"
#include "platform/state/async_value.h"
#include "platform/state/widget_binding.h"
#include "shared/src/api/records/share_invite_api.h"
#include "shared/src/api/records/user_api.h"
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

constexpr std::array<Role::Value, 6> kGrantable = {Role::admin, Role::manager, Role::editor,
                                                   Role::user,  Role::viewer,  Role::guest};
constexpr std::array<Role::Value, 4> kInvitable = {Role::editor, Role::user, Role::viewer, Role::guest};
constexpr int kSuggestionsMaxHeight = 168;

std::string lowerCased(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(g_ascii_tolower(c));
  return out;
}

std::string emailOf(const User& user) { return user.email.value_or(""); }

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
    if (options_.onQueryChanged) options_.onQueryChanged(input_->get_text());
    lookedUp_.reset();
    showError(std::nullopt);
    rebuild();
  });
  input_->signal_activate().connect([this] {
    if (!lookingUp_) search();
  });
  row->pack_start(*input_, true, true);
  clear_ = Gtk::make_managed<Gtk::Button>();
  clear_->set_name("add_people_field_clear");
  clear_->set_tooltip_text("Clear");
  clear_->set_relief(Gtk::RELIEF_NONE);
  clear_->add(*makeMaterialIcon("close", 18));
  clear_->set_no_show_all(true);
  clear_->signal_clicked().connect([this] {
    input_->set_text("");
    lookedUp_.reset();
    if (options_.onQueryChanged) options_.onQueryChanged("");
    showError(std::nullopt);
    rebuild();
  });
  row->pack_start(*clear_, false, false);
  pack_start(*row, false, false);
  error_ = fieldLabel("", theme.textTheme.bodySmall, theme.colorScheme.error, "add_people_field_error");
  error_->set_line_wrap(true);
  error_->set_no_show_all(true);
  pack_start(*error_, false, false);
  suggestions_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  pack_start(*suggestions_, false, false);
  selection_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 6);
  selection_->set_name("add_people_field_selection");
  pack_start(*selection_, false, false);
  show_all();
  if (options_.container != nullptr) {
    platform::bindProvider(*this, *options_.container, companyMembersProvider,
                           [this](const platform::AsyncValue<std::vector<std::shared_ptr<UserRole>>>& members) {
                             members_.reset();
                             membersError_.reset();
                             if (const auto* listed = members.value()) {
                               members_ = *listed;
                             } else if (const auto* failed = members.error(); failed && !members.isLoading()) {
                               membersError_ = failed->message();
                             }
                             rebuild();
                           });
  } else {
    members_.emplace();
  }
  // Inside the share dialog the selection waits for Done.
  commitLink_ = ShareCommitLink::forCommit(*this, [this] { return commitSelection(); });
  rebuild();
}

AddPeopleField::~AddPeopleField() = default;

void AddPeopleField::setExistingRoles(std::vector<std::shared_ptr<UserRole>> roles) {
  options_.existingRoles = std::move(roles);
  rebuild();
}

bool AddPeopleField::insideDialog() const { return commitLink_ && commitLink_->controller() != nullptr; }

bool AddPeopleField::onRoster(const std::string& userId) const {
  return std::any_of(options_.existingRoles.begin(), options_.existingRoles.end(),
                     [&userId](const std::shared_ptr<UserRole>& role) {
                       return role && role->user && role->user->id && *role->user->id == userId;
                     });
}

std::vector<std::shared_ptr<User>> AddPeopleField::suggestions() const {
  std::vector<std::shared_ptr<User>> users;
  for (const auto& member : members_.value_or(std::vector<std::shared_ptr<UserRole>>{})) {
    if (!member || !member->user || !member->user->id || onRoster(*member->user->id)) continue;
    const auto same = std::find_if(users.begin(), users.end(), [&member](const std::shared_ptr<User>& user) {
      return user->id == member->user->id;
    });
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
  if (lookedUp_) {
    const auto same = std::find_if(users.begin(), users.end(),
                                   [this](const std::shared_ptr<User>& user) { return user->id == lookedUp_->id; });
    if (same == users.end()) {
      users.push_back(lookedUp_);
    } else {
      *same = lookedUp_;
    }
    sortByEmail(users);
  }
  return users;
}

std::optional<std::string> AddPeopleField::inviteCandidate(const std::vector<std::shared_ptr<User>>& shown) const {
  if (!options_.inviteTarget) return std::nullopt;
  static const std::regex kEmailPattern(R"(^[^@\s]+@[^@\s]+\.[^@\s]+$)");
  const std::string typed = input_->get_text();
  const std::string address = lowerCased(trimText(typed));
  if (!std::regex_match(address, kEmailPattern)) return std::nullopt;
  for (const auto& role : options_.existingRoles) {
    if (role && role->user && lowerCased(emailOf(*role->user)) == address) return std::nullopt;
  }
  for (const auto& user : shown) {
    if (lowerCased(emailOf(*user)) == address) return std::nullopt;
  }
  return address;
}

void AddPeopleField::showError(const std::optional<std::string>& text) {
  const ThemeData& theme = ThemeStyleProvider::currentTheme();
  error_->set_markup(styledText(text.value_or(""), theme.textTheme.bodySmall, theme.colorScheme.error));
  error_->set_visible(text.has_value());
}

void AddPeopleField::rebuild() {
  const ThemeData& theme = ThemeStyleProvider::currentTheme();
  const std::string typedText = input_->get_text();
  const std::string typed(trimText(typedText));
  clear_->set_visible(!typed.empty());
  discardChildren(*suggestions_);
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
    const bool lookupWanted = !options_.inviteTarget && typed.find('@') != std::string::npos && !lookedUp_;
    const std::optional<std::string> candidate = inviteCandidate(shown);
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
        tick->set_active(std::any_of(selected_.begin(), selected_.end(),
                                     [&id](const std::shared_ptr<User>& picked) { return picked->id == id; }));
        tick->set_sensitive(!adding_);
        tick->signal_toggled().connect([this, tick, user] { toggle(user, tick->get_active()); });
        list->pack_start(*tick, false, false);
      }
      if (candidate) {
        auto* tile = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
        tile->set_name("add_people_invite_tile");
        auto* lines = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
        lines->pack_start(*fieldLabel("Invite \"" + *candidate + "\"", theme.textTheme.bodyMedium,
                                      theme.colorScheme.onSurface, "add_people_invite_title"),
                          false, false);
        auto* subtitle = fieldLabel("No account yet — they will get a link to " + options_.inviteTarget->label +
                                        " and can register while opening it.",
                                    theme.textTheme.bodySmall, theme.colorScheme.onSurfaceVariant);
        subtitle->set_line_wrap(true);
        lines->pack_start(*subtitle, false, false);
        tile->pack_start(*lines, true, true);
        if (inviting_) {
          auto* spinner = Gtk::make_managed<Gtk::Spinner>();
          spinner->start();
          tile->pack_start(*spinner, false, false);
        } else {
          auto* role = Gtk::make_managed<Gtk::ComboBoxText>();
          role->set_name("add_people_invite_role");
          for (const Role each : kInvitable)
            role->append(std::string(Role(each).toJson()), std::string(Role(each).toJson()));
          role->set_active_id(std::string(inviteRole_.toJson()));
          role->signal_changed().connect(
              [this, role] { inviteRole_ = Role::fromString(std::string(role->get_active_id())); });
          tile->pack_start(*role, false, false);
          auto* invite = Gtk::make_managed<Gtk::Button>("Invite");
          invite->set_name("add_people_invite_button");
          invite->signal_clicked().connect(
              [this, address = *candidate] { platform::spawn(scope_, runInvite(this, address, scope_.token())); });
          tile->pack_start(*invite, false, false);
        }
        list->pack_start(*tile, false, false);
      }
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
        if (lookingUp_) {
          auto* spinner = Gtk::make_managed<Gtk::Spinner>();
          spinner->start();
          content->pack_start(*spinner, false, false);
        } else {
          content->pack_start(*makeMaterialIcon("search", 18), false, false);
        }
        content->pack_start(*Gtk::make_managed<Gtk::Label>("Search for \"" + typed + "\""), false, false);
        lookup->add(*content);
        lookup->signal_clicked().connect([this] {
          if (!lookingUp_) search();
        });
        list->pack_start(*lookup, false, false);
      }
      scroller->add(*list);
      // GTK 3 sizes a scrolled list by its first rows only; ask for the rows it holds, up to the bound.
      const int rows = static_cast<int>(list->get_children().size());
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
  if (selected_.empty()) {
    selection_->hide();
    return;
  }
  auto* chips = Gtk::make_managed<Gtk::FlowBox>();
  chips->set_selection_mode(Gtk::SELECTION_NONE);
  for (const std::shared_ptr<User>& user : selected_) {
    const std::string id = user->id.value_or("");
    auto* chip = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 2);
    chip->set_name("add_people_field_chip_" + id);
    chip->get_style_context()->add_class("share-chip");
    const std::string label = user->email ? *user->email : user->name().value_or("Unknown");
    chip->pack_start(*fieldLabel(label, theme.textTheme.labelMedium, theme.colorScheme.onSurface), false, false);
    if (!adding_) {
      auto* remove = Gtk::make_managed<Gtk::Button>();
      remove->set_name("add_people_field_chip_remove_" + id);
      remove->set_relief(Gtk::RELIEF_NONE);
      remove->add(*makeMaterialIcon("close", 14));
      remove->signal_clicked().connect([this, user] { toggle(user, false); });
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
  role->set_active_id(std::string(role_.toJson()));
  role->set_sensitive(!adding_);
  role->signal_changed().connect([this, role] {
    role_ = Role::fromString(std::string(role->get_active_id()));
    rebuildSelection();
  });
  row->pack_start(*role, false, false);
  const bool inside = insideDialog();
  auto* description =
      fieldLabel(addPeopleRoleDescription(role_) + (inside ? " — applied when you press Done" : ""),
                 theme.textTheme.bodySmall, theme.colorScheme.onSurfaceVariant, "add_people_field_role_description");
  description->set_ellipsize(Pango::ELLIPSIZE_NONE);
  description->set_line_wrap(true);
  row->pack_start(*description, true, true);
  if (inside) {
    if (adding_) {
      auto* spinner = Gtk::make_managed<Gtk::Spinner>();
      spinner->start();
      row->pack_end(*spinner, false, false);
    }
  } else {
    auto* add = Gtk::make_managed<Gtk::Button>();
    add->set_name("add_people_field_add");
    add->get_style_context()->add_class("suggested-action");
    if (adding_) {
      auto* spinner = Gtk::make_managed<Gtk::Spinner>();
      spinner->start();
      add->add(*spinner);
    } else {
      add->set_label(selected_.size() == 1 ? "Add" : "Add " + std::to_string(selected_.size()));
    }
    add->set_sensitive(!adding_);
    add->signal_clicked().connect([this] { platform::spawn(scope_, commitSelection()); });
    row->pack_end(*add, false, false);
  }
  selection_->pack_start(*row, false, false);
  selection_->show_all();
}

void AddPeopleField::toggle(const std::shared_ptr<User>& user, bool on) {
  showError(std::nullopt);
  const auto same = [&user](const std::shared_ptr<User>& picked) { return picked->id == user->id; };
  if (on) {
    if (std::none_of(selected_.begin(), selected_.end(), same)) selected_.push_back(user);
  } else {
    std::erase_if(selected_, same);
  }
  rebuild();
}

void AddPeopleField::search() {
  const std::string typedText = input_->get_text();
  const std::string typed(trimText(typedText));
  const int request = ++requests_;
  if (typed.empty()) {
    lookedUp_.reset();
    lookingUp_ = false;
    showError(std::nullopt);
    rebuild();
    return;
  }
  lookingUp_ = true;
  showError(std::nullopt);
  rebuild();
  platform::spawn(scope_, runSearch(this, typed, request, scope_.token()));
}

platform::Future<void> AddPeopleField::runSearch(AddPeopleField* self, std::string email, int request,
                                                 platform::CancellationToken token) {
  std::optional<User> found;
  platform::Future<std::optional<User>> attempt = [](std::string email) -> platform::Future<std::optional<User>> {
    platform::Future<std::optional<User>> finding = UserApi::getByEmail(email);
    co_return co_await finding;
  }(std::move(email));
  const std::exception_ptr failure = co_await platform::failureOf(attempt, platform::Cancellation::returned);
  if (!failure) found = attempt.get();
  // Only the newest lookup applies.
  if (token.isCancelled() || request != self->requests_ || (failure && platform::isCancellation(failure))) co_return;
  self->lookedUp_.reset();
  if (failure) {
    self->showError("Error loading users: " + apiErrorMessageOr(failure));
  } else if (!found) {
    self->showError(std::string("No user found with this email"));
  } else if (self->onRoster(found->id.value_or(""))) {
    self->showError(self->options_.duplicateMessage);
  } else {
    self->lookedUp_ = std::make_shared<User>(std::move(*found));
  }
  self->lookingUp_ = false;
  self->rebuild();
}

platform::Future<bool> AddPeopleField::commitSelection() {
  if (selected_.empty()) return platform::Future<bool>::ready(true);
  if (adding_) return platform::Future<bool>::ready(false);
  return runAdd(this, scope_.token());
}

platform::Future<bool> AddPeopleField::runAdd(AddPeopleField* self, platform::CancellationToken token) {
  self->adding_ = true;
  self->showError(std::nullopt);
  self->rebuild();
  const Role role = self->role_;
  const std::vector<std::shared_ptr<User>> picked = self->selected_;
  std::exception_ptr failure;
  // One grant after another, so that a failure leaves the ones after it selected.
  for (const std::shared_ptr<User>& user : picked) {
    platform::Future<void> attempt = [](AddPeopleField* self, std::shared_ptr<User> user,
                                        Role role) -> platform::Future<void> {
      platform::Future<void> adding = self->options_.onAdd(std::move(user), role);
      co_await adding;
    }(self, user, role);
    failure = co_await platform::failureOf(attempt, platform::Cancellation::returned);
    if (token.isCancelled() || (failure && platform::isCancellation(failure))) co_return false;
    if (failure) break;
    std::erase_if(self->selected_, [&user](const std::shared_ptr<User>& each) { return each->id == user->id; });
  }
  self->adding_ = false;
  if (failure) {
    self->showError("Error adding users: " + describeException(failure).text);
    self->rebuild();
    co_return false;
  }
  self->input_->set_text("");
  self->lookedUp_.reset();
  if (self->options_.onQueryChanged) self->options_.onQueryChanged("");
  if (self->options_.onAdded) self->options_.onAdded();
  self->rebuild();
  co_return true;
}

platform::Future<void> AddPeopleField::runInvite(AddPeopleField* self, std::string email,
                                                 platform::CancellationToken token) {
  if (!self->options_.inviteTarget) co_return;
  self->inviting_ = true;
  self->showError(std::nullopt);
  self->rebuild();
  const ShareInviteTarget target = *self->options_.inviteTarget;
  platform::Future<ShareInvite> creating =
      ShareInviteApi::create(email, target.entityId, target.entityType, std::string(self->inviteRole_.toJson()));
  const std::exception_ptr failure = co_await platform::failureOf(creating);
  if (token.isCancelled()) co_return;
  self->inviting_ = false;
  if (failure) {
    self->showError("Could not invite " + email + ": " + apiErrorMessageOr(failure));
    self->rebuild();
    co_return;
  }
  self->input_->set_text("");
  self->lookedUp_.reset();
  if (self->options_.onQueryChanged) self->options_.onQueryChanged("");
  if (self->options_.onInviteSent) self->options_.onInviteSent(creating.get());
  self->rebuild();
}

}  // namespace tessarel
