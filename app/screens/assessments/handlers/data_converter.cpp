/*
 * Builds the plain values the assessment views show from the shared models and holds no state. The
 * tag conversions hand over to damageTagsOf and damageTagOf, and the lookup of the selected tag
 * sorts the items first, because a position only means something in tag order.
 */
#include "app/screens/assessments/handlers/data_converter.h"

#include <cstdio>

#include "shared/src/models/assessment_image.h"
#include "shared/src/models/s3_object.h"
#include "shared/src/utils/date_time.h"
#include "shared/src/utils/local_date_time_fields.h"

namespace tessarel {

namespace {

std::string dateOf(const DateTime& time) {
  // The ISO text starts with the date, so "2024-03-05T10:00:00Z" gives "2024-03-05".
  if (time.isUtc()) return time.toIso8601Utc().substr(0, 10);
  const std::optional<LocalDateTimeFields> fields = localDateTimeFields(time);
  if (!fields) return "Unknown";
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", fields->year, fields->month, fields->day);
  return text;
}

}  // namespace

std::string DataConverter::damageTypeName(DamageType type) { return std::string(damageTypeMemberName(type)); }

std::vector<DamageTag> DataConverter::convertToDamageTagList(const std::vector<std::shared_ptr<DamageItem>>& items) {
  return damageTagsOf(items);
}

DamageTag DataConverter::convertToDamageTag(const DamageItem& item, std::size_t position) {
  return damageTagOf(item, position);
}

std::optional<DamageTag> DataConverter::getSelectedDamageTag(const std::shared_ptr<DamageItem>& selected,
                                                             const std::vector<std::shared_ptr<DamageItem>>& items) {
  if (!selected) return std::nullopt;
  const std::vector<std::shared_ptr<DamageItem>> ordered = damageItemsInTagOrder(items);
  for (std::size_t position = 0; position < ordered.size(); ++position) {
    // The same object matches even without an id. The id is compared only when set, as two items
    // without one would otherwise count as equal.
    if (ordered[position] == selected || (selected->id && ordered[position]->id == selected->id))
      return convertToDamageTag(*ordered[position], position);
  }
  return std::nullopt;
}

ImageData DataConverter::convertToImageData(const AssessmentImage& image) {
  ImageData data;
  // Whatever the image lacks keeps the default of ImageData, such as 95 for the authenticity.
  if (image.image && image.image->url) data.url = *image.image->url;
  if (image.authenticity) data.authenticity = *image.authenticity;
  data.isChecked = image.isChecked.value_or(false);
  if (image.createdAt) data.date = dateOf(*image.createdAt);
  return data;
}

}  // namespace tessarel
