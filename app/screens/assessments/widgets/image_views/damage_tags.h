#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "app/services/images/damage_tag.h"
#include "shared/src/widgets/wrap_box.h"

namespace tessarel {

struct ThemeData;

using DamageTagAction = std::function<void(const DamageTag&)>;

struct DamageTagsInputs {
  std::vector<DamageTag> tags;
  std::optional<DamageTag> selectedTag;
  DamageTagAction onTagSelected;
  // The details icon is always shown, live only with this.
  DamageTagAction onShowDetails;
  // Each hides its icon when absent.
  DamageTagAction onEdit;
  DamageTagAction onDelete;
};

using DamageItemAction = std::function<void(const std::shared_ptr<DamageItem>&)>;

// What a screen does with the damage item of a chip; absent ones are not offered.
struct DamageItemTagActions {
  DamageItemAction onSelected;
  DamageItemAction onShowDetails;
  DamageItemAction onEdit;
  DamageItemAction onDelete;
};

// The chips of `items` in tag order, `selected` drawn selected, each action given its chip's item. The actions hold
// the items, not the row, as a screen may rebuild the row from inside one.
[[nodiscard]] DamageTagsInputs damageTagsInputsOf(const std::vector<std::shared_ptr<DamageItem>>& items,
                                                  const std::shared_ptr<DamageItem>& selected,
                                                  const DamageItemTagActions& actions);

// A wrapping row of chips, one per damage tag: a dot in the tag's colour, its name and payout pill, its id label,
// its type and severity, and the details, edit and delete icons. A tap on a chip selects its tag. Widget names:
// "damage_tag_<index>" and its "_name", "_pill", "_type", "_severity", "_details", "_edit", "_delete". Holds no
// state of its own, and follows the screen's theme. Main loop only.
class DamageTags : public WrapBox {
 public:
  explicit DamageTags(DamageTagsInputs inputs);

 private:
  void build(const ThemeData& theme);

  DamageTagsInputs inputs_;
};

}  // namespace tessarel
