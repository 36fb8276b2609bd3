#pragma once

#include <gtkmm/box.h>
#include <gtkmm/label.h>

#include <string>

namespace tessarel {

// A titled group of the settings panel: the title at weight 600 above its child.
class SettingsSection : public Gtk::Box {
 public:
  // The child is not owned: it is taken out again when the section goes, so its owner may outlive the section.
  SettingsSection(const std::string& title, Gtk::Widget& child);
  ~SettingsSection() override;

  [[nodiscard]] std::string title() const { return title_.get_text(); }

 private:
  Gtk::Label title_;
  Gtk::Widget& child_;
};

}  // namespace tessarel
