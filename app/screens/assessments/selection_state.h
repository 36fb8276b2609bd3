#pragma once

#include <memory>
#include <string>
#include <variant>

namespace tessarel {

class DamageItem;
class LineItem;

// What the right-hand details panel of a workspace shows.
enum class SelectionType { none, damageItem, lineItem };

// "SelectionType.lineItem".
[[nodiscard]] std::string toString(SelectionType type);

// The selection behind a details panel: a damage item, a line item, or nothing. A value; the records are shared.
struct SelectionState {
  using Item = std::variant<std::monostate, std::shared_ptr<DamageItem>, std::shared_ptr<LineItem>>;

  [[nodiscard]] static SelectionState empty() { return {}; }
  [[nodiscard]] static SelectionState ofDamageItem(std::shared_ptr<DamageItem> item);
  [[nodiscard]] static SelectionState ofLineItem(std::shared_ptr<LineItem> item);

  // Null unless the selection holds one of that kind.
  [[nodiscard]] std::shared_ptr<DamageItem> damageItem() const;
  [[nodiscard]] std::shared_ptr<LineItem> lineItem() const;

  SelectionType type = SelectionType::none;
  Item item;

  friend bool operator==(const SelectionState&, const SelectionState&) = default;
};

}  // namespace tessarel
