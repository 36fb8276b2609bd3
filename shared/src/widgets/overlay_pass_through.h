#pragma once

namespace Gtk {
class Overlay;
class Widget;
}  // namespace Gtk

namespace tessarel {

// Lays `child` over `overlay`'s content so that every pointer event goes on to what lies beneath it. GTK 3 makes
// only the overlay's own window for the child pass-through: a child with windows of its own (a drawing area, a
// revealer) would still take every press over it, so those become pass-through too once they are made (pinned by
// CadixShellWindowTest.APressOnTheToastReachesThePageBeneath).
void addPassThroughOverlay(Gtk::Overlay& overlay, Gtk::Widget& child);

}  // namespace tessarel
