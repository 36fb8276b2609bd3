#pragma once

#include <gtkmm/box.h>
#include <gtkmm/drawingarea.h>
#include <gtkmm/label.h>

#include "app/screens/assessments/widgets/line_item_views/line_item_display_texts.h"
#include "shared/src/theme/theme_data.h"

namespace tessarel {

// An icon, a 48 × 4 track in the divider colour filled from the left to the confidence, and "85% High" in 10 px
// medium text, all in the level's colour: the theme's (error, amber, emerald) when `themeColours`, else fixed red,
// orange and green.
class LineItemConfidenceBar : public Gtk::Box {
 public:
  LineItemConfidenceBar();

  void bind(double confidence, const ThemeData& theme, bool themeColours);
  [[nodiscard]] const LineItemsComponents::ConfidenceReading& reading() const { return reading_; }
  [[nodiscard]] Color levelColor() const { return color_; }

 private:
  class Track : public Gtk::DrawingArea {
   public:
    Track();
    void set(double fraction, Color track, Color fill);

   protected:
    bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;

   private:
    double fraction_ = 0;
    Color track_, fill_;
  };

  Gtk::Label* icon_;
  Track track_;
  Gtk::Label text_;
  LineItemsComponents::ConfidenceReading reading_;
  Color color_;
};

}  // namespace tessarel
