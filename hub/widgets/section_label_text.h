#pragma once

#include <gtkmm/label.h>

#include <string>

// The module's small captions. Main loop only.
namespace cadix {

// `SectionLabelText`: a form's caption, its text upper-cased, small, semi-bold and muted in the current theme.
class SectionLabelText : public Gtk::Label {
 public:
  explicit SectionLabelText(const std::string& text, const std::string& name = {});
};

// The heading of a card section ("Comments", "Attachments"): muted and semi-bold, written as given.
class SectionHeadingText : public Gtk::Label {
 public:
  explicit SectionHeadingText(const std::string& text, const std::string& name = {});
};

// The caption of `text`: upper-cased, by Unicode case rules.
[[nodiscard]] std::string sectionLabelCaption(const std::string& text);

}  // namespace cadix
