/*
 * Builds the form that renames one report and runs its two asynchronous jobs, the save and the AI
 * rewrite. showEditReportDialog picks the layout from the window's width, puts the form into an
 * overlay and turns the overlay's optional result into a plain bool. In the form, the handlers
 * check the text, lock the controls with setBusy and spawn a static coroutine on scope_. That
 * coroutine comes back through self, which it may touch only while its token is not cancelled.
 * saving_ and rewriting_ are shared by both jobs, so one cannot start while the other runs.
 */
#include "app/screens/reports/edit_report_dialog.h"

#include <gtkmm/button.h>
#include <gtkmm/entry.h>
#include <gtkmm/label.h>
#include <gtkmm/separator.h>
#include <gtkmm/spinner.h>

#include <exception>

#include "app/screens/reports/report_view_parts.h"
#include "app/services/providers/report_controller.h"
#include "app/services/report_controllers/reports_hub_controller.h"
#include "platform/async/cancellation.h"
#include "platform/async/owned_work.h"
#include "platform/state/provider_container.h"
#include "shared/src/ai/rewrite_service.h"
#include "shared/src/errors/exception_text.h"
#include "shared/src/logging/string_logging_extension.h"
#include "shared/src/models/report.h"
#include "shared/src/theme/text_style.h"
#include "shared/src/theme/theme_data.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/utils/trim_text.h"
#include "shared/src/widgets/busy_button.h"
#include "shared/src/widgets/context_extensions.h"
#include "shared/src/widgets/decorated_box.h"
#include "shared/src/widgets/icon_button.h"
#include "shared/src/widgets/material_icon.h"
#include "shared/src/widgets/overlay_dialog.h"
#include "shared/src/widgets/styled_markup.h"

namespace tessarel {
namespace {

constexpr int kMaxWidth = 600;
constexpr int kMaxHeight = 700;  // the overlay never shows it taller
constexpr int kNarrow = 768;

// A dismissed dialog saved nothing.
platform::Future<bool> savedOf(platform::Future<std::optional<bool>> shown) {
  // The future is a by-value parameter, so the coroutine frame owns it for as long as it is
  // awaited.
  const std::optional<bool> saved = co_await shown;
  co_return saved.value_or(false);
}

// A missing name and one of spaces only both give "". The field's first text and the comparison in
// reportNameChanges both come from here, so a form that was not touched compares as unchanged.
std::string trimmedName(const Report& report) {
  const std::string name = report.name.value_or("");
  return std::string(trimText(name));
}

Gtk::Label* styledLabel(const std::string& text, const TextStyle& style, Color color, const std::string& name) {
  return makeReportLabel(text, style, color, {.lines = 1, .name = name});
}

// The button is managed, so the container it is packed into owns it; the caller keeps only a plain
// pointer.
Gtk::Button* iconButton(const std::string& name, const std::string& icon, const std::string& tooltip) {
  auto* button = Gtk::make_managed<Gtk::Button>();
  button->set_name(name);
  nameIconControl(*button, tooltip);
  button->set_relief(Gtk::RELIEF_NONE);
  button->set_valign(Gtk::ALIGN_CENTER);
  button->add(*makeMaterialIcon(icon, 20));
  return button;
}

}  // namespace

std::optional<std::string> reportNameError(const std::string& text) {
  if (trimText(text).empty()) return "Report name is required";
  return std::nullopt;
}

std::optional<Json> reportNameChanges(const Report& report, const std::string& text) {
  const std::string name(trimText(text));
  // Both sides are trimmed: a stored " Q3 " and a typed "Q3  " are both "Q3" and give no change,
  // so outer spaces alone are never sent. An empty text against a report without a name is also no
  // change, which is why save() asks reportNameError first.
  if (name == trimmedName(report)) return std::nullopt;
  Json changes = Json::object();
  changes["name"] = name;
  return changes;
}

EditReportDialog::EditReportDialog(platform::ProviderContainer& container, std::shared_ptr<Report> report,
                                   bool fullScreen, std::function<void(bool)> close)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL), container_(container), report_(std::move(report)), close_(std::move(close)) {
  set_name("edit_report_dialog");
  const ThemeData& theme = ThemeStyleProvider::currentTheme();
  auto* card = Gtk::make_managed<DecoratedBox>(
      BoxDecoration{.color = theme.colorScheme.surface, .radius = BorderRadius::circular(fullScreen ? 0 : 16)});
  card->set_orientation(Gtk::ORIENTATION_VERTICAL);
  pack_start(*card, true, true);
  // At most 600 by 700: the form's height is far below it.
  if (!fullScreen) set_size_request(kMaxWidth, -1);

  auto* header = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 12);
  header->set_margin_start(fullScreen ? 8 : 24);
  header->set_margin_end(fullScreen ? 16 : 16);
  header->set_margin_top(fullScreen ? 8 : 20);
  closeButton_ = iconButton("edit_report_close", "close", "Close");
  // Closing by the icon gives false, just as Cancel does, so the opener treats both as nothing
  // saved.
  closeButton_->signal_clicked().connect([this] { close_(false); });
  if (fullScreen) {
    header->pack_start(*closeButton_, false, false);
    header->pack_start(
        *styledLabel("Edit Report", theme.textTheme.titleLarge, theme.colorScheme.onSurface, "edit_report_title"), true,
        true);
  } else {
    auto* pencil = makeMaterialIcon("edit", 24);
    pencil->set_markup(materialIconMarkup("edit", 24, theme.colorScheme.primary));
    header->pack_start(*pencil, false, false);
    auto* titles = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
    titles->pack_start(
        *styledLabel("Edit Report", theme.textTheme.titleLarge, theme.colorScheme.onSurface, "edit_report_title"),
        false, false);
    titles->pack_start(*styledLabel("Rename the report", theme.textTheme.bodyMedium, theme.colorScheme.onSurfaceVariant,
                                    "edit_report_subtitle"),
                       false, false);
    header->pack_start(*titles, true, true);
    header->pack_start(*closeButton_, false, false);
  }
  card->pack_start(*header, false, false);

  auto* form = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 8);
  const int margin = fullScreen ? 16 : 24;
  form->set_margin_start(margin);
  form->set_margin_end(margin);
  form->set_margin_top(margin);
  form->set_margin_bottom(margin);
  form->pack_start(
      *styledLabel("Report Name", theme.textTheme.titleSmall, theme.colorScheme.onSurface, "edit_report_name_heading"),
      false, false);
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  name_ = Gtk::make_managed<Gtk::Entry>();
  name_->set_name("edit_report_name");
  name_->set_placeholder_text("Enter report name");
  // The first text is set before the changed handler is connected. That handler uses error_, which
  // is still null here and is created further down, so the two steps must keep this order.
  name_->set_text(trimmedName(*report_));
  // Any edit withdraws the complaint about the old text, including the edit made when a rewritten
  // name is put into the field.
  name_->signal_changed().connect([this] { error_->hide(); });
  name_->signal_activate().connect([this] { save(); });
  row->pack_start(*name_, true, true);
  rewriteButton_ = Gtk::make_managed<BusyButton>(makeMaterialIcon("auto_awesome", 20), "edit_report_rewrite");
  nameIconControl(*rewriteButton_, "Rewrite by AI");
  rewriteButton_->set_relief(Gtk::RELIEF_NONE);
  rewriteButton_->set_valign(Gtk::ALIGN_CENTER);
  rewriteButton_->setSpinnerSize(20);
  rewriteButton_->signal_clicked().connect([this] { rewrite(); });
  row->pack_start(*rewriteButton_, false, false);
  form->pack_start(*row, false, false);
  error_ = styledLabel("Report name is required", theme.textTheme.bodySmall, theme.colorScheme.error,
                       "edit_report_name_error");
  // Without this the show_all() at the end of the constructor would reveal the error at once.
  // save() calls show() on the label itself, which still works.
  error_->set_no_show_all(true);
  form->pack_start(*error_, false, false);
  // Full screen lets the form take the spare height, which pushes the actions to the bottom edge.
  // In the windowed layout it keeps its natural height.
  card->pack_start(*form, fullScreen, true);

  if (!fullScreen) card->pack_start(*Gtk::make_managed<Gtk::Separator>(), false, false);
  auto* actions = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  actions->set_halign(Gtk::ALIGN_END);
  actions->set_margin_start(margin);
  actions->set_margin_end(margin);
  actions->set_margin_top(12);
  actions->set_margin_bottom(16);
  cancel_ = Gtk::make_managed<Gtk::Button>("Cancel");
  cancel_->set_name("edit_report_cancel");
  cancel_->signal_clicked().connect([this] { close_(false); });
  saveButton_ = Gtk::make_managed<BusyButton>("Save Changes", "edit_report_save");
  saveButton_->setSpinnerSize(20);
  saveButton_->get_style_context()->add_class("suggested-action");
  saveButton_->signal_clicked().connect([this] { save(); });
  actions->pack_start(*cancel_, false, false);
  actions->pack_start(*saveButton_, false, false);
  card->pack_end(*actions, false, false);
  show_all();
}

// scope_ is the last member declared and so the first destroyed: it goes while close_, report_ and
// the other members still exist.
EditReportDialog::~EditReportDialog() = default;

// The one place that changes the two flags, so they and the controls cannot drift apart. Callers
// pass at most one true value. During either job the field and all four buttons are insensitive,
// so the text cannot be edited under a running request; only the button of the running job is set
// busy.
void EditReportDialog::setBusy(bool saving, bool rewriting) {
  saving_ = saving;
  rewriting_ = rewriting;
  const bool idle = !saving && !rewriting;
  for (Gtk::Widget* control : {static_cast<Gtk::Widget*>(name_), static_cast<Gtk::Widget*>(closeButton_),
                               static_cast<Gtk::Widget*>(cancel_)}) {
    control->set_sensitive(idle);
  }
  saveButton_->setBusy(saving);
  rewriteButton_->setBusy(rewriting);
  saveButton_->set_sensitive(idle);
  rewriteButton_->set_sensitive(idle);
}

void EditReportDialog::save() {
  // Both the save button and Enter in the field lead here, so the flags are tested instead of
  // relying on one control's state.
  if (saving_ || rewriting_) return;
  // Only the presence of an error counts here: the label was given its wording when it was built.
  if (const std::optional<std::string> error = reportNameError(name_->get_text())) {
    error_->show();
    return;
  }
  const std::optional<Json> changes = reportNameChanges(*report_, name_->get_text());
  // An unchanged name ends like a cancel, so the opener has no reason to reload its list.
  if (!changes) {
    close_(false);
    return;
  }
  // The form is locked before the job is spawned. The other way round, a job that ended at once
  // would unlock the form first and then leave it locked.
  setBusy(true, false);
  // The coroutine is static and takes its arguments by value, so the id and the changes live in
  // its own frame after save() has returned. A report without an id is sent with "".
  platform::spawn(scope_, runSave(this, report_->id.value_or(""), *changes, scope_.token()));
}

platform::Future<void> EditReportDialog::runSave(EditReportDialog* self, std::string reportId, Json changes,
                                                 platform::CancellationToken token) {
  platform::Future<std::shared_ptr<Report>> updating =
      self->container_.notifier(reportControllerProvider).updateReport(std::move(reportId), std::move(changes));
  // The failure is returned as a value, null meaning success. The updated report itself is not
  // read.
  const std::exception_ptr failure = co_await platform::failureOf(updating);
  // The dialog may have been destroyed during the wait, leaving self dangling, so this test has to
  // come before any use of self.
  if (token.isCancelled()) co_return;
  if (failure) {
    logError(kEditReportSaveFailedLog + describeException(failure).text);
    // The typed name stays in the field, so the user can try again once the controls are unlocked.
    self->setBusy(false, false);
    showErrorToast(*self, "Error updating report: " + reportsHubErrorText(failure));
    co_return;
  }
  showSuccessToast(*self, "Report updated");
  // This comes last because closing may destroy the dialog; nothing after it may use self.
  self->close_(true);
}

void EditReportDialog::rewrite() {
  if (saving_ || rewriting_) return;
  const std::string typed = name_->get_text();
  const std::string text(trimText(typed));
  // Text of spaces only is refused with a toast, and neither flag is set, so the form stays
  // usable.
  if (text.empty()) {
    showWarningToast(*this, "Please enter some text before using AI rewrite");
    return;
  }
  setBusy(false, true);
  platform::spawn(scope_, runRewrite(this, text, scope_.token()));
}

platform::Future<void> EditReportDialog::runRewrite(EditReportDialog* self, std::string text,
                                                    platform::CancellationToken token) {
  std::string rewritten;
  // The call is wrapped in a coroutine of its own so that an exception thrown while the rewrite is
  // being started also lands in `attempt`. The lambda captures nothing and takes parameters
  // instead, because parameters are kept in the coroutine frame while the closure is a temporary.
  // Its callback ignores the strings it is given; only the final result counts.
  platform::Future<std::string> attempt = [](EditReportDialog* self, std::string text,
                                             platform::CancellationToken token) -> platform::Future<std::string> {
    platform::Future<std::string> rewriting = RewriteService(self->container_)
                                                  .rewriteText(
                                                      std::move(text), [](const std::string&) {}, token);
    co_return co_await rewriting;
  }(self, std::move(text), token);
  const std::exception_ptr failure = co_await platform::failureOf(attempt, platform::Cancellation::returned);
  // get() is called only after success, as it would otherwise throw the failure again.
  if (!failure) rewritten = attempt.get();
  // The token is tested before self is used, and a cancellation that arrives as a failure is not
  // logged as an error.
  if (token.isCancelled() || (failure && platform::isCancellation(failure))) co_return;
  if (failure) {
    logError(kEditReportRewriteFailedLog + describeException(failure).text);
  } else {
    // The result only replaces the text in the field. Nothing is stored until the user saves, and
    // save() checks it like typed text.
    self->name_->set_text(rewritten);
  }
  self->setBusy(false, false);
}

platform::Future<bool> showEditReportDialog(Gtk::Widget& context, platform::ProviderContainer& container,
                                            std::shared_ptr<Report> report) {
  const Gtk::Widget* window = context.get_toplevel();
  // A window 767 wide gives the full-screen layout, 768 the windowed one. Without a top-level
  // widget the windowed one is used.
  const bool fullScreen = window && window->get_allocated_width() < kNarrow;
  const int height = window ? window->get_allocated_height() : kMaxHeight;
  const int width = window ? window->get_allocated_width() : kNarrow;
  platform::Future<std::optional<bool>> shown = showOverlayDialog<bool>(
      context, [&container, report, fullScreen, width, height](OverlayDialogComplete<bool> complete) {
        // The overlay gets ownership of the dialog. The completion callback is copied into close_,
        // so whatever the form passes there becomes the result of `shown`.
        auto dialog = std::make_unique<EditReportDialog>(container, report, fullScreen,
                                                         [complete](bool saved) { complete(saved); });
        if (fullScreen) dialog->set_size_request(width, height);
        return dialog;
      });
  return savedOf(std::move(shown));
}

}  // namespace tessarel
