#pragma once

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/label.h>

#include <functional>
#include <optional>
#include <string>

#include "platform/async/cancellation_scope.h"
#include "platform/async/future.h"
#include "shared/src/widgets/decorated_box.h"

// The small views the issue page's sections share. Main loop only.
namespace cadix {

// A label in one of the page's text roles, in the current theme's colours.
class IssueText : public Gtk::Label {
 public:
  enum class Role {
    headline,      // the name: bold, on-surface
    body,          // medium body text, on-surface
    section,       // a section heading as written: muted, semi-bold
    sidebarTitle,  // a sidebar heading in capitals: muted, bold, small
    muted,         // small muted text
    mutedItalic,   // an empty state: muted italics
    link,          // a crumb: small, primary, semi-bold
  };
  IssueText(std::string text, Role role, std::string name = {});
  void setText(std::string text);

 private:
  void restyle();

  std::string text_;
  Role role_;
};

// `SectionLabel`: the heading of the task body's sections, written as given.
class SectionLabel : public IssueText {
 public:
  explicit SectionLabel(std::string text, std::string name = {})
      : IssueText(std::move(text), Role::section, std::move(name)) {}
};

// A bordered box with rounded corners for a list of rows, slightly tinted when it holds an empty state.
class IssueListBox : public tessarel::DecoratedBox {
 public:
  explicit IssueListBox(bool tinted);

 private:
  bool tinted_;
};

// A flat button around `content`: the page's tap targets, found by `name`.
[[nodiscard]] Gtk::Button* makeIssueTapTarget(Gtk::Widget& content, const std::string& name);
// A compact outlined button with an add icon and `text`.
[[nodiscard]] Gtk::Button* makeIssueAddButton(const std::string& text, const std::string& name);

// The failure of a load, centred: an error icon, `text` ("issue_detail_error_text" or another `textName`) and a filled
// "Retry" named `retryName` that runs `retry`.
[[nodiscard]] Gtk::Widget* makeIssueLoadFailure(const std::string& text, const std::string& textName,
                                                const std::string& retryName, std::function<void()> retry);

// The name's editor packed into `box`: an entry "<prefix>_entry" holding `draft`, with "Cancel" and "Save"
// ("<prefix>_cancel", "<prefix>_save") below it; Enter saves too. `typed` gets every change of the text. Returns
// the Save button, whose sensitivity is the caller's. The entry takes the focus.
struct NameEditorActions {
  std::function<void(const std::string&)> typed;
  std::function<void()> cancel;
  std::function<void()> save;
};
Gtk::Button* buildNameEditor(Gtk::Box& box, const std::string& prefix, const std::string& placeholder,
                             const std::string& draft, NameEditorActions actions);

// Removes every child of `box`; a managed child goes with it.
void clearIssueBox(Gtk::Box& box);

// Pushes the issue's page (under the module's base path) onto the navigator of `from`, so Back returns.
void openIssuePage(Gtk::Widget& from, const std::string& projectId, const std::string& issueId);

// What a picker chose, handed on while its view lives (`alive`); a dismissal changes nothing. `then` gives the write.
template <class T, class F>
tessarel::platform::Future<void> afterIssuePick(tessarel::platform::Future<std::optional<T>> picked,
                                                tessarel::platform::CancellationToken alive, F then) {
  const std::optional<T> choice = co_await picked;
  if (alive.isCancelled() || !choice) co_return;
  tessarel::platform::Future<void> writing = then(*choice);
  co_await writing;
}

}  // namespace cadix
