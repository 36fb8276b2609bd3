#pragma once

#include <gtkmm/entry.h>
#include <gtkmm/entrycompletion.h>
#include <gtkmm/liststore.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tessarel {

// A unit text field that suggests the units of the assessment's unit system: all of them while blank, else those
// that contain the typed text (any case), in list order, each inserted as the list writes it. The caller owns the
// text (get_text/set_text), the label and the focus; the field reports every change, a submission (Enter, after the
// open list has taken its highlighted suggestion) and a chosen suggestion.
class LineItemUnitAutocompleteField : public Gtk::Entry {
 public:
  struct Callbacks {
    std::function<void(const std::string&)> onChanged;
    std::function<void(const std::string&)> onSubmitted;
    std::function<void(const std::string&)> onSelected;
  };

  // "imperial" in any case selects the imperial units, anything else the metric ones.
  explicit LineItemUnitAutocompleteField(std::optional<std::string> unitSystem = std::nullopt,
                                         Callbacks callbacks = {});

  void setUnitSystem(std::optional<std::string> unitSystem);
  // What the list offers for the current text.
  [[nodiscard]] std::vector<std::string> suggestions() const;
  // Chooses a suggestion as a click or Enter on it does.
  void choose(const std::string& unit);

 private:
  class Columns : public Gtk::TreeModelColumnRecord {
   public:
    Columns() { add(unit); }
    Gtk::TreeModelColumn<Glib::ustring> unit;
  };

  bool matches(const Glib::ustring& key, const Gtk::TreeModel::const_iterator& row) const;

  Columns columns_;
  Glib::RefPtr<Gtk::ListStore> units_;
  Glib::RefPtr<Gtk::EntryCompletion> completion_;
  std::optional<std::string> unitSystem_;
  Callbacks callbacks_;
};

}  // namespace tessarel
