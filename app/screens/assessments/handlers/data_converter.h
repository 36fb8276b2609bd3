#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/services/images/damage_tag.h"
#include "shared/src/models/damage_item.h"

namespace tessarel {

class AssessmentImage;

// The authenticity summary of an image.
struct ImageData {
  std::string url = "/placeholder.jpg";
  // 0 to 100.
  double authenticity = 95;
  bool isChecked = false;
  std::string uploadedBy = "User";
  // "YYYY-MM-DD" of the creation time in its own zone, else "Unknown".
  std::string date = "Unknown";
};

// Turns damage items into the viewer's markers and an image into its authenticity summary. Pure.
class DataConverter {
 public:
  // Sudden payouts first, then gradual ones (none counts as gradual), each keeping its order; a tag's index is its
  // position in that order.
  [[nodiscard]] static std::vector<DamageTag> convertToDamageTagList(
      const std::vector<std::shared_ptr<DamageItem>>& items);
  [[nodiscard]] static DamageTag convertToDamageTag(const DamageItem& item, std::size_t position);
  // The tag the list gives the selected item, none when it is not given or not in the list.
  [[nodiscard]] static std::optional<DamageTag> getSelectedDamageTag(
      const std::shared_ptr<DamageItem>& selected, const std::vector<std::shared_ptr<DamageItem>>& items);
  [[nodiscard]] static ImageData convertToImageData(const AssessmentImage& image);

  // The member names of the damage types, as tags carry them ("expansionContraction").
  [[nodiscard]] static std::string damageTypeName(DamageType type);
};

}  // namespace tessarel
