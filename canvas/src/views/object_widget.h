#pragma once

#include <cairo.h>

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "canvas/src/controllers/drawables/object_drawable.h"
#include "canvas/src/controllers/settings/haptic_feedback_settings.h"
#include "canvas/src/views/canvas_layer_host.h"
#include "canvas/src/views/object_control_box.h"
#include "canvas/src/views/scale_gesture_tracker.h"
#include "platform/async/cancellation_scope.h"
#include "platform/async/clock.h"
#include "platform/async/stream.h"
#include "shared/src/theme/color.h"

namespace tessarel {

class PainterController;

// An object drawable of the controller with its object index: its place among the controller's object drawables.
struct ObjectEntry {
  std::size_t index = 0;
  std::shared_ptr<const ObjectDrawable> drawable;
};

// The canvas's object layer, innermost over the painted drawables: every object drawable gets an invisible box at
// its place (the object grown by a margin, turned with it) that selects it on a tap and moves, scales and turns it
// on a drag or pinch; the selected object shows a frame and its control handles, which scale, rotate and resize it.
// Centres snap to the canvas's centre lines and angles to multiples of 45° with haptic feedback. Each gesture is
// one undo step. Sizes are divided by the view's zoom so that handles keep their size on screen. The handlers take
// positions in the box's own coordinates (origin at its top-left corner, axes turned with the object); the canvas's
// pointer router converts them. An input handler and painter of the canvas, toolkit-free; main loop only.
class ObjectWidget {
 public:
  using Haptics = std::function<void(HapticFeedbackSettings)>;

  // A point of the canvas that takes pointers: a control of the selected object, an object's body, or the
  // background.
  struct Hit {
    enum class Kind { background, body, control };
    Kind kind = Kind::background;
    std::size_t index = 0;
    int control = -1;
  };

  // An object's box as laid out in one build: the object's centre, angle and size with the margin, converting
  // canvas positions into the box's own coordinates.
  struct BoxFrame {
    Point2D position;
    double rotation = 0;
    Size2D objectSize;
    double margin = 0;
    [[nodiscard]] Point2D toLocal(Point2D canvasPoint) const;
  };

  // The fade of the selection frame and the colour change of a pressed control.
  static constexpr platform::Clock::Duration kFadeDuration{100};

  explicit ObjectWidget(CanvasLayerHost host, Haptics haptics = &impact);
  ~ObjectWidget();
  ObjectWidget(const ObjectWidget&) = delete;
  ObjectWidget& operator=(const ObjectWidget&) = delete;

  void didChangeDependencies();
  // After each change of the controller's value: follows the selection for the frame's fade.
  void didUpdate();

  // The objects react only while the free-style mode is none.
  [[nodiscard]] bool active() const;
  [[nodiscard]] std::vector<std::shared_ptr<const ObjectDrawable>> drawables() const;
  [[nodiscard]] std::optional<ObjectEntry> entryAt(std::size_t index) const;
  [[nodiscard]] double zoomFactor() const { return zoomFactor_; }
  // Half the canvas surface's size; the origin while the canvas has no surface.
  [[nodiscard]] Point2D center() const;
  // The object margin P and the control size c, divided by the zoom.
  [[nodiscard]] double objectMargin() const { return 25 / zoomFactor_; }
  [[nodiscard]] double controlsSize() const;
  [[nodiscard]] BoxFrame frameOf(const ObjectDrawable& drawable) const;
  // The control's top-left corner in box coordinates, for an object of `objectSize`.
  [[nodiscard]] Point2D controlOrigin(int control, Size2D objectSize) const;
  // Corner controls while scale and rotation controls are shown; side controls on rectangles and ovals.
  [[nodiscard]] bool controlShown(int control, const ObjectDrawable& drawable) const;

  // What takes a pointer at a canvas point: none while the objects are inert.
  [[nodiscard]] std::optional<Hit> hitTest(Point2D canvasPoint) const;
  // The mouse cursor's name over `hit`: all-scroll on a body, a resize in a control's direction, grab on the rotation
  // control (grabbing while a gesture on its object runs); empty for the default.
  [[nodiscard]] std::string cursorFor(const std::optional<Hit>& hit) const;

  void tapDrawable(const std::shared_ptr<const ObjectDrawable>& drawable);
  void onBackgroundTapped();

  // `details` in the box's coordinates.
  void onDrawableScaleStart(const ObjectEntry& entry, const ScaleGestureDetails& details);
  void onDrawableScaleUpdate(const ObjectEntry& entry, const ScaleGestureDetails& details);
  void onDrawableScaleEnd(const ObjectEntry& entry);

  // Controls 0, 1 and 3; `local` is the pointer in the control's coordinates.
  void onScaleControlPanStart(int control, const ObjectEntry& entry);
  void onScaleControlPanUpdate(int control, const ObjectEntry& entry, Point2D local);
  void onScaleControlPanEnd(int control, const ObjectEntry& entry);
  // Control 2.
  void onRotationControlPanStart(const ObjectEntry& entry);
  void onRotationControlPanUpdate(const ObjectEntry& entry, Point2D local);
  void onRotationControlPanEnd(const ObjectEntry& entry);
  // Controls 4 to 7.
  void onResizeControlPanStart(int control, const ObjectEntry& entry);
  void onResizeControlPanUpdate(int control, const ObjectEntry& entry, Point2D local);
  void onResizeControlPanEnd(int control, const ObjectEntry& entry);
  // Any control, by its index.
  void onControlPanStart(int control, const ObjectEntry& entry);
  void onControlPanUpdate(int control, const ObjectEntry& entry, Point2D local);
  void onControlPanEnd(int control, const ObjectEntry& entry);

  void calculatePositionalAssists(std::size_t index, Point2D position, Point2D center);
  [[nodiscard]] std::optional<double> calculateRotationalAssist(std::size_t index, double angle);

  void updateDrawable(const std::shared_ptr<const ObjectDrawable>& oldDrawable,
                      const std::shared_ptr<const ObjectDrawable>& newDrawable, bool newAction = false);
  void onTransformUpdated();

  [[nodiscard]] const std::map<ObjectDrawableAssist, std::set<std::size_t>>& assistedIndices() const {
    return assistedIndices_;
  }
  [[nodiscard]] bool pressed(int control) const { return pressedControls_[control]; }
  [[nodiscard]] bool gestureRunning(std::size_t index) const { return gestureStartDrawables_.contains(index); }

  // The fill of a pressed control: the theme's secondary colour, blue on the default light theme.
  void setPressedControlColor(Color color) { pressedColor_ = color; }
  // How far the selection frame of the object at `index` has faded in, 0 to 1, at `now`.
  [[nodiscard]] double frameOpacity(std::size_t index, platform::Clock::TimePoint now) const;
  // The fill of a control of the selected object at `now`.
  [[nodiscard]] Color controlColor(int control, platform::Clock::TimePoint now) const;
  // Whether a fade or a colour change is under way at `now`, so that the canvas keeps painting frames.
  [[nodiscard]] bool animating(platform::Clock::TimePoint now) const;
  // Paints the frames and controls of the selected object and of those fading out, in canvas coordinates.
  void paint(cairo_t* cr, platform::Clock::TimePoint now);

  // The nine assist angles from 0 to 2π, both included.
  [[nodiscard]] static const std::vector<double>& assistAngles();

 private:
  struct Fade {
    std::shared_ptr<const ObjectDrawable> drawable;
    platform::Clock::TimePoint start;
    double from = 1;
  };
  struct ColorChange {
    Color from = kWhite;
    Color to = kWhite;
    platform::Clock::TimePoint start{};
  };

  [[nodiscard]] PainterController& controller() const { return *controller_; }
  [[nodiscard]] double maxWidth() const;
  void subscribe();
  void unsubscribe();
  void setPressed(int control, bool pressed);
  [[nodiscard]] std::optional<std::size_t> selectedIndex() const;
  void paintSelection(cairo_t* cr, const ObjectDrawable& drawable, double opacity, bool current,
                      platform::Clock::TimePoint now) const;

  CanvasLayerHost host_;
  Haptics haptics_;
  PainterController* controller_ = nullptr;
  double zoomFactor_ = 1.0;
  std::map<std::size_t, std::shared_ptr<const ObjectDrawable>> gestureStartDrawables_;
  std::map<std::size_t, Point2D> gestureStartFocalPoints_;
  std::map<ObjectDrawableAssist, std::set<std::size_t>> assistedIndices_{{ObjectDrawableAssist::horizontal, {}},
                                                                         {ObjectDrawableAssist::vertical, {}},
                                                                         {ObjectDrawableAssist::rotation, {}}};
  std::array<bool, ObjectControlBox::kControlCount> pressedControls_{};
  std::array<ColorChange, ObjectControlBox::kControlCount> controlColors_{};
  bool skipNextFade_ = false;

  // The frame shown now (its object index and when it began to fade in) and the frames fading out.
  std::optional<std::size_t> shownIndex_;
  platform::Clock::TimePoint shownSince_{};
  double shownFrom_ = 0;
  std::vector<Fade> fadingOut_;
  Color pressedColor_ = Color{0xFF2196F3};

  platform::CancellationScope scope_;
  platform::Subscription events_;
  PainterController* transformSource_ = nullptr;
  platform::Subscription transformListener_;
};

}  // namespace tessarel
