#pragma once

#include <gtkmm/container.h>

#include <cstddef>
#include <vector>

namespace tessarel {

// The base of the line-item views' own layout containers: it keeps the children in order, without a window of its
// own, asks height for width, and lets its children go before its C++ part does (as gtkmm's own containers do), so
// that GTK's destruction never calls back into a half-destroyed container. Managed children go with their last
// reference. Subclasses measure and allocate.
class LineItemContainer : public Gtk::Container {
 public:
  ~LineItemContainer() override;

 protected:
  LineItemContainer();

  // Adds before the child at `index` (at the end past the last).
  void insertChild(Gtk::Widget& child, std::size_t index);
  [[nodiscard]] const std::vector<Gtk::Widget*>& children() const { return children_; }

  GType child_type_vfunc() const override;
  void forall_vfunc(gboolean includeInternals, GtkCallback callback, gpointer data) override;
  void on_add(Gtk::Widget* child) override;
  void on_remove(Gtk::Widget* child) override;
  Gtk::SizeRequestMode get_request_mode_vfunc() const override;
  void get_preferred_width_for_height_vfunc(int height, int& minimum, int& natural) const override;

 private:
  std::vector<Gtk::Widget*> children_;
};

}  // namespace tessarel
