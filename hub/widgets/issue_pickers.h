#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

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
