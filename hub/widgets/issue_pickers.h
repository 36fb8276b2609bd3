#pragma once

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "hub/providers/issue_list_filter.h"
#include "platform/async/future.h"
#include "shared/src/models/line_item_type.h"
#include "shared/src/models/processing_status.h"

namespace Gtk {
class Widget;
}

namespace tessarel {
class User;
namespace platform {
class ProviderContainer;
}
}  // namespace tessarel

// The issue pickers, each a list in the module's popover. They return the choice and request nothing. Main loop only.
namespace cadix {

using UserList = std::vector<std::shared_ptr<tessarel::User>>;

struct PickedUsers {
  UserList users;
};

// None clears the priority; a text sets it.
struct PriorityPickerResult {
  std::optional<std::string> priority;
};

// The user picker's selection: users by id in the order chosen; a repeated id keeps its first place.
class UserSelection {
 public:
  explicit UserSelection(const UserList& initial);

  void toggle(const std::shared_ptr<tessarel::User>& user);
  void clear() { order_.clear(); }
  [[nodiscard]] bool contains(const std::string& id) const;
  [[nodiscard]] bool empty() const { return order_.empty(); }
  [[nodiscard]] const UserList& users() const { return order_; }

 private:
  UserList order_;
};

// The nine statuses in the picker's order.
[[nodiscard]] const std::vector<tessarel::ProcessingStatus>& statusPickerOrder();
// The types allowed under `parent` (the top level without one), then `current` when it is not among them.
[[nodiscard]] std::vector<tessarel::LineItemType> typePickerOptions(tessarel::LineItemType current,
                                                                    std::optional<tessarel::LineItemType> parent);
// The custom input's first text: the current priority when it is no preset, else empty.
[[nodiscard]] std::string priorityCustomText(const std::optional<std::string>& current);

// "Assign to": candidates are `users`, or the company's users (`companyUsersProvider` of `container`) without them.
// 320 wide, at most 440 high. Names: "user_picker_row_" + id, "user_picker_clear", "user_picker_cancel",
// "user_picker_done", "user_picker_empty", "user_picker_error".
[[nodiscard]] tessarel::platform::Future<std::optional<PickedUsers>> showUserPicker(
    Gtk::Widget& anchor, tessarel::platform::ProviderContainer& container, UserList selected,
    std::optional<UserList> users = std::nullopt);

// "Set Status". Rows "status_picker_option_" + wire name.
[[nodiscard]] tessarel::platform::Future<std::optional<tessarel::ProcessingStatus>> showStatusPicker(
    Gtk::Widget& anchor, std::optional<tessarel::ProcessingStatus> current);

// "Set Priority". Rows "priority_picker_option_" + preset, "priority_picker_custom", "priority_picker_clear"; the
// custom input "priority_picker_input" with "priority_picker_back" and "priority_picker_save".
[[nodiscard]] tessarel::platform::Future<std::optional<PriorityPickerResult>> showPriorityPicker(
    Gtk::Widget& anchor, std::optional<std::string> current);

// "Change Type". Rows "type_picker_option_" + wire name.
[[nodiscard]] tessarel::platform::Future<std::optional<tessarel::LineItemType>> showTypePicker(
    Gtk::Widget& anchor, tessarel::LineItemType current, std::optional<tessarel::LineItemType> parent);

// The filter bar's lists. Nothing takes effect before "Apply"; "Cancel" or a dismissal gives none.
struct AssigneeFilterResult {
  std::set<std::string> ids;
  bool unassigned = false;
};
// "Filter by status", 240 wide: a check row per option ("status_filter_option_" + wire name), "status_filter_clear"
// while any is ticked, "status_filter_cancel" and "status_filter_apply" (the ticked ones in option order).
[[nodiscard]] tessarel::platform::Future<std::optional<std::vector<tessarel::ProcessingStatus>>> showStatusFilterList(
    Gtk::Widget& anchor, std::vector<tessarel::ProcessingStatus> options,
    std::vector<tessarel::ProcessingStatus> selected);
// "Filter by assignee", 280 wide: "Unassigned" first ("assignee_filter_unassigned"), then a row per user
// ("assignee_filter_option_" + id) by its display name ("Unnamed" without names or e-mail); "assignee_filter_clear",
// "assignee_filter_cancel", "assignee_filter_apply".
[[nodiscard]] tessarel::platform::Future<std::optional<AssigneeFilterResult>> showAssigneeFilterList(
    Gtk::Widget& anchor, UserList options, std::set<std::string> selectedIds, bool unassigned);
// The five orders, 200 wide and at most 160 high, the current one checked; rows "sort_option_" + index.
[[nodiscard]] tessarel::platform::Future<std::optional<SortOrder>> showSortList(Gtk::Widget& anchor, SortOrder current);

struct TypeOptionsLook {
  // None: no header row.
  std::optional<std::string> header;
  std::string rowPrefix = "type_picker_option_";
  double width = 220;
};
// The list of types behind the type picker and the quick-add type menu: each row the type icon in its colour and the
// label, the current one checked.
[[nodiscard]] tessarel::platform::Future<std::optional<tessarel::LineItemType>> showTypeOptions(
    Gtk::Widget& anchor, std::vector<tessarel::LineItemType> options, std::optional<tessarel::LineItemType> current,
    TypeOptionsLook look);

}  // namespace cadix
