#pragma once

#include "canvas/src/controllers/settings/free_style_settings.h"
#include "canvas/src/controllers/settings/object_settings.h"
#include "canvas/src/controllers/settings/scale_settings.h"
#include "canvas/src/controllers/settings/shape_settings.h"
#include "canvas/src/controllers/settings/text_settings.h"

namespace tessarel {

// What the canvas does with pointer input and which tools are active. The controller's value holds one record by
// identity; a change is a new record.
struct PainterSettings {
  FreeStyleSettings freeStyleSettings;
  ObjectSettings objectSettings = ObjectSettings::standard();
  TextSettings textSettings;
  ShapeSettings shapeSettings;
  ScaleSettings scaleSettings;

  // The other four settings of this record with new shape settings.
  [[nodiscard]] PainterSettings copyWith(ShapeSettings shapeSettings) const;
};

}  // namespace tessarel
