#pragma once

#include <gtkmm/eventbox.h>

#include <functional>
#include <optional>

#include "shared/src/theme/theme_data.h"
#include "shared/src/widgets/decorated_box.h"

namespace tessarel {

struct AppCardOptions {
  std::optional<EdgeInsets> padding;
  std::optional<EdgeInsets> margin;
  // Makes the whole card tappable (pointer or Enter / space while focused).
  std::function<void()> onTap;
  bool isSelected = false;
  bool isElevated = false;
  // Replaces the fill of the chosen decoration.
  std::optional<Color> color;
};

// The design system's card, drawn with the card decorations of the theme: selected wins over elevated. A managed
// child goes with the card; any other is its maker's, taken out again when the card goes. Named "app_card".
class AppCard : public Gtk::EventBox {
 public:
  AppCard(Gtk::Widget& child, const ThemeData& theme, AppCardOptions options = {});
  ~AppCard() override;

  [[nodiscard]] const BoxDecoration& decoration() const { return box_.decoration(); }
  // The shape of the tap highlight.
  [[nodiscard]] const BorderRadius& inkRadius() const { return box_.decoration().radius; }

 protected:
  bool on_button_press_event(GdkEventButton* event) override;
  bool on_button_release_event(GdkEventButton* event) override;
  bool on_key_press_event(GdkEventKey* event) override;
  bool on_leave_notify_event(GdkEventCrossing* event) override;

 private:
  AppCardOptions options_;
  Color splash_;
  DecoratedBox box_;
  Gtk::Box padding_;
  Gtk::Widget& child_;
  // Whether the child is its maker's, to be handed back: fixed while it is surely alive, as a managed child may be
  // destroyed with the card's own parts before the card's destructor runs.
  const bool handsChildBack_;
  bool pressed_ = false;
};

struct ContentCardOptions {
  std::optional<EdgeInsets> padding;
  std::optional<EdgeInsets> margin;
};

// The shared library's plain frame of a block of content: the theme's card colour with corner radius 8 and a soft
// shadow. Its child is held as AppCard's is. Named "content_card".
class ContentCard : public DecoratedBox {
 public:
  ContentCard(Gtk::Widget& child, const ThemeData& theme, ContentCardOptions options = {});
  ~ContentCard() override;

  // The frame in `theme`'s colours, for a card that follows the theme.
  [[nodiscard]] static BoxDecoration decorationFor(const ThemeData& theme);

 private:
  Gtk::Box padding_;
  Gtk::Widget& child_;
  // Whether the child is its maker's, to be handed back: fixed while it is surely alive, as a managed child may be
  // destroyed with the card's own parts before the card's destructor runs.
  const bool handsChildBack_;
};

// Spacing around a widget, in whole pixels.
void setWidgetMargin(Gtk::Widget& widget, const EdgeInsets& insets);

}  // namespace tessarel
