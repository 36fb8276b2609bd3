#pragma once

#include <gtkmm/container.h>

#include <vector>

namespace tessarel {

// A container without a window of its own that keeps its children in the order they were added, for the layouts
// that size and place their children themselves. Children are added with add() and taken by remove(). Main loop
// only.
class ChildListContainer : public Gtk::Container {
 public:
  ~ChildListContainer() override;

 protected:
  ChildListContainer();

  [[nodiscard]] const std::vector<Gtk::Widget*>& children() const { return children_; }

  GType child_type_vfunc() const override;
  void forall_vfunc(gboolean includeInternals, GtkCallback callback, gpointer callbackData) override;
  void on_add(Gtk::Widget* child) override;
  void on_remove(Gtk::Widget* child) override;

 private:
  std::vector<Gtk::Widget*> children_;
};

}  // namespace tessarel
