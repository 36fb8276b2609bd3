#pragma once

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/drawingarea.h>
#include <gtkmm/expander.h>
#include <gtkmm/flowbox.h>
#include <gtkmm/label.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/async/cancellation_scope.h"
#include "shared/src/theme/color_scheme.h"
#include "shared/src/theme/gradient_config.h"
#include "shared/src/widgets/segmented_choice.h"

namespace tessarel {

// Composes a gradient of two to six colours in one of four directions, previews it, and hands it over when
// applied. Edits stay here until then; a new initial gradient from the host replaces them. A collapsed
// expander at first.
class CustomGradientBuilder : public Gtk::Expander {
 public:
  static constexpr std::size_t kMinColors = 2;
  static constexpr std::size_t kMaxColors = 6;
  static constexpr Color kAddedColor{0xFF2196F3};

  CustomGradientBuilder(std::optional<GradientConfig> initialGradient,
                        std::function<void(const GradientConfig&)> onGradientCreated, std::string applyButtonText,
                        const ColorScheme& scheme);
  ~CustomGradientBuilder() override;

  // Re-initialises only when the gradient differs from the previous initial one.
  void setInitialGradient(const std::optional<GradientConfig>& initialGradient);

  [[nodiscard]] const std::vector<Color>& colors() const { return colors_; }
  [[nodiscard]] GradientDirection direction() const { return direction_; }

 private:
  void initFromGradient();
  void rebuild();
  void scheduleRebuild();
  void addColor();
  void removeColor(std::size_t index);
  void pickColor(std::size_t index);
  void apply();

  std::optional<GradientConfig> initialGradient_;
  std::function<void(const GradientConfig&)> onGradientCreated_;
  ColorScheme scheme_;
  std::vector<Color> colors_;
  GradientDirection direction_ = GradientDirection::vertical;

  Gtk::Box header_{Gtk::ORIENTATION_VERTICAL, 2};
  Gtk::Label title_{"Custom Gradient Builder"};
  Gtk::Label subtitle_{"Advanced: Create your own gradient"};
  Gtk::Box content_{Gtk::ORIENTATION_VERTICAL, 12};
  Gtk::Label previewLabel_{"Preview"};
  Gtk::DrawingArea preview_;
  Gtk::Box colorsHeading_{Gtk::ORIENTATION_HORIZONTAL};
  Gtk::Label count_;
  Gtk::Label hint_{"2-6 colors"};
  Gtk::FlowBox chips_;
  std::vector<std::unique_ptr<Gtk::Widget>> chipWidgets_;
  Gtk::Label directionLabel_{"Direction"};
  SegmentedChoice directionChoice_;
  Gtk::Button apply_;
  bool rebuildPending_ = false;
  // Work this view starts ends with it.
  platform::CancellationScope scope_;
};

}  // namespace tessarel
