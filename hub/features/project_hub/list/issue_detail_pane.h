#pragma once

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/label.h>

#include <functional>
#include <string>

namespace cadix {

// The list's side pane for one issue until the issue detail view takes its place: the header "Details" with
// "Close" ("pane_close") over the issue's name ("pane_issue_name"). Named "pane_" + the issue id.
class IssueDetailPane : public Gtk::Box {
 public:
  IssueDetailPane(const std::string& issueId, const std::string& issueName, std::function<void()> onClose);

 private:
  Gtk::Box header_{Gtk::ORIENTATION_HORIZONTAL, 8};
  Gtk::Label title_;
  Gtk::Button close_{"Close"};
  Gtk::Label name_;
};

}  // namespace cadix
