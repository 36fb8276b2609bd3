/*
 * Shows a searchable list of assessments in an overlay dialog and gives back the one that was
 * clicked. Both a change of the search text and an update of allAssessmentsProvider lead to
 * showList, which rebuilds the rows from the provider's state and the stored search. A click or
 * the close button goes through the close_ callback, which showAssessmentPickerDialog turns into
 * the dialog's completion. Closing travels as a null pointer, then as an empty optional, and
 * reaches the caller as null again.
 */
#include "app/screens/reports/assessment_picker_dialog.h"

#include <gtkmm/button.h>
#include <gtkmm/label.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/searchentry.h>
#include <gtkmm/spinner.h>

#include "app/screens/reports/report_view_parts.h"
#include "app/services/providers/all_assessments_provider.h"
#include "platform/state/async_value.h"
#include "platform/state/provider_container.h"
#include "platform/state/widget_binding.h"
#include "shared/src/models/assessment.h"
#include "shared/src/theme/text_style.h"
#include "shared/src/theme/theme_data.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/utils/ascii_lower_case.h"
#include "shared/src/utils/trim_text.h"
#include "shared/src/widgets/box_children.h"
#include "shared/src/widgets/decorated_box.h"
#include "shared/src/widgets/material_icon.h"
#include "shared/src/widgets/overlay_dialog.h"
#include "shared/src/widgets/styled_markup.h"

namespace tessarel {
namespace {

constexpr int kWidth = 520;
constexpr int kHeight = 560;

using Assessments = std::vector<std::shared_ptr<Assessment>>;

// Adapts makeReportLabel to the labels here, which set no option but the widget name.
Gtk::Label* textLabel(const std::string& text, const TextStyle& style, Color color, const std::string& name) {
  return makeReportLabel(text, style, color, {.name = name});
}

// Flattens the dialog's optional pointer into a plain one, with null for an empty optional. The
// future is taken by value, so it lives in the coroutine's frame during the wait.
platform::Future<std::shared_ptr<Assessment>> pickedOf(
    platform::Future<std::optional<std::shared_ptr<Assessment>>> shown) {
  const std::optional<std::shared_ptr<Assessment>> picked = co_await shown;
  co_return picked.value_or(nullptr);
}

}  // namespace

// Both sides are lowered in the same way before a plain substring search, so " PLAN " becomes
// "plan" and finds "Care Plan". Letters outside ASCII are not folded and must match as typed.
Assessments assessmentsMatching(const Assessments& assessments, const std::string& search) {
  const std::string needle = lowerCaseAscii(trimText(search));
  if (needle.empty()) return assessments;
  Assessments found;
  for (const std::shared_ptr<Assessment>& assessment : assessments) {
    if (lowerCaseAscii(assessment->name.value_or("")).find(needle) != std::string::npos) found.push_back(assessment);
  }
  return found;
}

// list_ has to exist before the provider is bound, because showList works on it. The search
// handler is connected earlier, but it runs only when the text changes.
AssessmentPickerDialog::AssessmentPickerDialog(platform::ProviderContainer& container,
                                               std::function<void(std::shared_ptr<Assessment>)> close)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL), container_(container), close_(std::move(close)) {
  set_name("assessment_picker_dialog");
  DecoratedBox* card = makeReportPickerCard(*this, "Link an assessment", "assessment_picker", kWidth, kHeight,
                                            [this] { close_(nullptr); });

  auto* search = Gtk::make_managed<Gtk::SearchEntry>();
  search->set_name("assessment_picker_search");
  search->set_placeholder_text("Search assessments…");
  search->set_margin_start(20);
  search->set_margin_end(20);
  search->signal_changed().connect([this, search] {
    const std::string typed = search->get_text();
    // The search is kept in a member so that a later provider update filters by the same text.
    search_ = std::string(trimText(typed));
    showList();
  });
  // The entry is not yet in a window while the constructor runs, so it takes the focus when it is
  // mapped.
  search->signal_map().connect([search] { search->grab_focus(); });
  card->pack_start(*search, false, false);

  auto* scroller = Gtk::make_managed<Gtk::ScrolledWindow>();
  scroller->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  scroller->set_margin_bottom(12);
  list_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
  list_->set_name("assessment_picker_list");
  list_->set_margin_start(12);
  list_->set_margin_end(12);
  scroller->add(*list_);
  card->pack_start(*scroller, true, true);
  platform::bindProvider(*list_, container_, allAssessmentsProvider,
                         [this](const platform::AsyncValue<Assessments>&) { showList(); });
  show_all();
}

// An error is shown only when no load is running. Loading brings up the spinner even if an earlier
// value is still held, so the rows disappear during a reload and come back filtered by search_.
void AssessmentPickerDialog::showList() {
  discardChildren(*list_);
  const ThemeData& theme = ThemeStyleProvider::currentTheme();
  const platform::AsyncValue<Assessments>& state = container_.read(allAssessmentsProvider);
  if (state.hasError() && !state.isLoading()) {
    list_->pack_start(*textLabel("Could not load assessments: " + state.error()->message(), theme.textTheme.bodyMedium,
                                 theme.colorScheme.error, "assessment_picker_error"),
                      false, false);
  } else if (!state.value() || state.isLoading()) {
    auto* spinner = Gtk::make_managed<Gtk::Spinner>();
    spinner->set_name("assessment_picker_loading");
    spinner->start();
    spinner->set_size_request(24, 24);
    list_->pack_start(*spinner, true, true);
  } else {
    const Assessments found = assessmentsMatching(*state.value(), search_);
    if (found.empty()) {
      list_->pack_start(*textLabel("No assessments found.", theme.textTheme.bodyMedium,
                                   theme.colorScheme.onSurfaceVariant, "assessment_picker_empty"),
                        false, false);
    }
    for (const std::shared_ptr<Assessment>& assessment : found) {
      const std::string id = assessment->id.value_or("");
      auto* row = Gtk::make_managed<Gtk::Button>();
      row->set_name("assessment_picker_row_" + id);
      row->set_relief(Gtk::RELIEF_NONE);
      // The label falls back from the name to the id, and to an empty text when both are absent.
      auto* label = Gtk::make_managed<Gtk::Label>(assessment->name.value_or(id));
      label->set_halign(Gtk::ALIGN_START);
      label->set_ellipsize(Pango::ELLIPSIZE_END);
      row->add(*label);
      // The handler shares ownership of the assessment, so it stays valid for the click even after
      // the provider has dropped its list.
      row->signal_clicked().connect([this, assessment] { close_(assessment); });
      list_->pack_start(*row, false, false);
    }
  }
  list_->show_all();
}

// container is held by reference and must outlive the dialog. The callback completes with an empty
// optional for null, so a completed value is never a null pointer.
platform::Future<std::shared_ptr<Assessment>> showAssessmentPickerDialog(Gtk::Widget& context,
                                                                         platform::ProviderContainer& container) {
  return pickedOf(showOverlayDialog<std::shared_ptr<Assessment>>(
      context, [&container](OverlayDialogComplete<std::shared_ptr<Assessment>> complete) {
        return std::make_unique<AssessmentPickerDialog>(container, [complete](std::shared_ptr<Assessment> picked) {
          if (picked) {
            complete(std::move(picked));
          } else {
            complete(std::nullopt);
          }
        });
      }));
}

}  // namespace tessarel
