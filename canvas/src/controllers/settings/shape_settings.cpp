/*
 * Rebuilds the record, telling a factory not given (an empty optional) from one given as null.
 */
#include "canvas/src/controllers/settings/shape_settings.h"

namespace tessarel {

ShapeSettings ShapeSettings::copyWith(std::optional<std::shared_ptr<const ShapeFactory>> factory) const {
  return {.factory = factory ? *factory : this->factory, .paint = paint};
}

}  // namespace tessarel
