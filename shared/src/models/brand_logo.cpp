#include "shared/src/models/brand_logo.h"

#include <stdexcept>

#include "shared/src/utils/json_writer.h"

namespace tessarel {

BrandLogo BrandLogo::fromJson(const Json& object) {
  if (object.is_null()) throw std::invalid_argument("BrandLogo JSON cannot be null");
  expectObject(object, "BrandLogo");
  if (!findValue(object, "id")) {
    throw std::invalid_argument("BrandLogo id cannot be null. Received JSON: " + object.dump());
  }
  return BrandLogo{requireString(object, "id"), readString(object, "name"), readString(object, "imageUrl")};
}

Json BrandLogo::toJson() const {
  Json object = {{"id", id}};
  putIfSet(object, "name", name);
  putIfSet(object, "imageUrl", imageUrl);
  return object;
}

}  // namespace tessarel
