#pragma once

#include <gtkmm/box.h>

#include <functional>
#include <string>

#include "platform/async/clock.h"

namespace Gtk {
class Entry;
class Label;
}  // namespace Gtk

namespace tessarel {

struct TenderTabHeaderOptions {
  // Names the header "<name>_header" and its parts "<name>_title", "<name>_count" and "<name>_search".
  std::string name;
  std::string icon;
  std::string title;
  std::string count;
  // The query a typed text applies; none: the text as typed.
  std::function<std::string(const std::string&)> queryOf;
  // Runs once the query changed: after the pause, or at once when cleared.
  std::function<void()> onQuery;
};

// The header row of the tender's list tabs: an icon, the title over a count, and the search box "Search..." whose
// text applies 300 ms after the last key (on the Clock; every key restarts the pause), with a clear button while a
// query applies that empties it at once. Owners pack their own controls at its end. The pending pause dies with the
// header. Main loop only.
class TenderTabHeader : public Gtk::Box {
 public:
  explicit TenderTabHeader(TenderTabHeaderOptions options);
  ~TenderTabHeader() override;

  void setCount(const std::string& text);
  // Types `text` into the box as a key would (a box elsewhere that mirrors this one); the same text changes nothing.
  void setText(const std::string& text);
  // Empties the box and applies that at once.
  void clear();
  [[nodiscard]] std::string text() const;
  [[nodiscard]] const std::string& query() const { return query_; }

 private:
  void typed();
  void apply(std::string query);

  TenderTabHeaderOptions options_;
  Gtk::Label* count_ = nullptr;
  Gtk::Entry* search_ = nullptr;
  std::string query_;
  platform::Timer debounce_;
};

// The centred spinner and the centred failure ("<name>_error", with "<name>_error_title" and "<name>_error_text")
// that the tender's list tabs show in place of their list.
[[nodiscard]] Gtk::Widget* makeTenderTabLoading(const std::string& name);
[[nodiscard]] Gtk::Widget* makeTenderTabError(const std::string& name, const std::string& title,
                                              const std::string& message);

}  // namespace tessarel
