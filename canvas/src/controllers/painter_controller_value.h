#pragma once

#include <cstddef>
#include <memory>
#include <optional>

#include "canvas/src/controllers/drawables/background_drawable.h"
#include "canvas/src/controllers/drawables/object_drawable.h"
#include "canvas/src/controllers/settings/painter_settings.h"

namespace tessarel {

// Everything one canvas shows: its settings, its drawables in painting order, an optional background beneath
// them and the selected object, which is one of the drawables. Immutable; copies share the drawable list.
class PainterControllerValue {
 public:
  // Fields left empty keep their value. A selection given as null clears it; the background is always kept.
  struct Changes {
    std::optional<DrawableList> drawables;
    std::optional<std::shared_ptr<const ObjectDrawable>> selectedObjectDrawable;
    std::optional<std::shared_ptr<const PainterSettings>> settings;
  };

  explicit PainterControllerValue(std::shared_ptr<const PainterSettings> settings, DrawableList drawables = {},
                                  std::shared_ptr<const BackgroundDrawable> background = nullptr,
                                  std::shared_ptr<const ObjectDrawable> selectedObjectDrawable = nullptr);

  [[nodiscard]] const std::shared_ptr<const PainterSettings>& settings() const { return settings_; }
  // Read-only: a change is a new value.
  [[nodiscard]] const DrawableList& drawables() const { return *drawables_; }
  [[nodiscard]] const std::shared_ptr<const BackgroundDrawable>& background() const { return background_; }
  [[nodiscard]] const std::shared_ptr<const ObjectDrawable>& selectedObjectDrawable() const { return selected_; }

  [[nodiscard]] PainterControllerValue copyWith(Changes changes) const;

  // The same drawable objects in the same order, and the same settings, background and selection objects.
  bool operator==(const PainterControllerValue& other) const;
  [[nodiscard]] std::size_t hash() const;

 private:
  std::shared_ptr<const PainterSettings> settings_;
  std::shared_ptr<const DrawableList> drawables_;
  std::shared_ptr<const BackgroundDrawable> background_;
  std::shared_ptr<const ObjectDrawable> selected_;
};

}  // namespace tessarel
