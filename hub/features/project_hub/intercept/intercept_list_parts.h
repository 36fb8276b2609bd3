#pragma once

#include <functional>
#include <memory>
#include <string>

namespace Gtk {
class Box;
class Label;
class Widget;
}  // namespace Gtk

namespace tessarel::platform {
class CancellationScope;
}

namespace tessarel {
struct ThemeData;
}

namespace cadix {

class InterceptFormController;

// The small pieces the three intercept lists are built of, each following the screen's theme. Managed; main loop
// only.

// Whether a new state of a list's entry changes what the list shows: a reload keeps the old list on screen until
// it ends, so the rows (and a release link that is still reporting) stay.
template <class AsyncList>
[[nodiscard]] bool interceptListChanged(const AsyncList& list) {
  return !(list.isLoading() && list.hasValue());
}

// A left-aligned label whose markup is made again for each theme.
[[nodiscard]] Gtk::Label* interceptLabel(const std::string& name,
                                         std::function<std::string(const tessarel::ThemeData&)> markup);
// `text` in monospace at `points`, in `color` at `opacity`.
[[nodiscard]] std::string interceptMono(const std::string& text, const tessarel::ThemeData& theme, double points,
                                        double opacity = 1);
// The list's first load: a centred 22 px spinner.
[[nodiscard]] Gtk::Widget* interceptListLoading(const std::string& name);
// One line in the error colour: "<what> unavailable: <error>".
[[nodiscard]] Gtk::Widget* interceptListError(const std::string& name, const std::string& text);
// The list's empty text, italic and muted.
[[nodiscard]] Gtk::Widget* interceptListEmpty(const std::string& name, const std::string& text);
// A form's caption ("NEW HOLD POINT"), small, spaced and muted.
[[nodiscard]] Gtk::Widget* interceptCaption(const std::string& text);
// A framed panel around a form's column, outlined in the primary colour when `primaryOutline`.
[[nodiscard]] Gtk::Widget* interceptFormPanel(const std::string& name, Gtk::Box& column, bool primaryOutline);
// A form field: its small muted label over `input`.
[[nodiscard]] Gtk::Widget* interceptField(const std::string& label, Gtk::Widget& input);
// A one-line field named `name` showing `text`, with the hint as placeholder; every edit goes to `changed`.
[[nodiscard]] Gtk::Widget* interceptEntry(const std::string& name, const std::string& hint, const std::string& text,
                                          std::function<void(std::string)> changed, bool monospace = false);
// A wrapping text area of `lines` lines whose text view is named `name`, with its hint over it while empty; every edit
// goes to `changed`.
[[nodiscard]] Gtk::Widget* interceptTextArea(const std::string& name, const std::string& hint, const std::string& text,
                                             int lines, std::function<void(std::string)> changed);
// The form's "Cancel" ("<prefix>_cancel") and its submit button ("<prefix>_submit"), right-aligned, both disabled
// while the form's create runs.
[[nodiscard]] Gtk::Widget* interceptFormButtons(const std::string& prefix, InterceptFormController& form);

}  // namespace cadix
