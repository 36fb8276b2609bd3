#pragma once

// Pointer clicks through the X server (the XTEST extension), as a user's mouse makes them: the server delivers the
// press to whichever window is on top at that point, so a window laid over the target takes it as it would take a
// real click. Run such tests on a display of their own (OWN_DISPLAY): the pointer is the display's.

#include <string>

namespace Gtk {
class Label;
class Widget;
}  // namespace Gtk

namespace tessarel::test {

// Moves the pointer to the point (x, y) of `widget` (its allocation's coordinates) and clicks the first button
// there, then lets the loop take the events. False when the widget is not on screen or the server has no XTEST.
bool clickOnScreen(Gtk::Widget& widget, int x, int y);

// The same at the widget's centre.
bool clickOnScreen(Gtk::Widget& widget);

// Clicks the first character of the first `text` the label draws (a link's words, say). False when the label does
// not draw it or is not on screen.
bool clickOnLabelText(Gtk::Label& label, const std::string& text);

// Moves the pointer to the point (x, y) of `widget` and holds the first button down there, as a finger pressing and
// holding; `releaseOnScreen` moves it to its point, which may be of another widget, and lifts the button there.
bool holdOnScreen(Gtk::Widget& widget, int x, int y);
bool releaseOnScreen(Gtk::Widget& widget, int x, int y);
// Moves the pointer to the point (x, y) of `widget` with whatever button is held, as a drag's step.
bool moveOnScreen(Gtk::Widget& widget, int x, int y);

// Turns the wheel by `notches` over the point (x, y) of `widget`: down for a positive count, up for a negative one.
bool scrollOnScreen(Gtk::Widget& widget, int x, int y, int notches);

}  // namespace tessarel::test
