/*
 * Shows a checklist of assessment files in a dialog card and gives the caller the ones that were
 * ticked. pickReportAssessmentFiles opens the overlay around the widget, whose constructor builds
 * the fixed parts and binds the list to allAssessmentsProvider. Each change of that provider
 * redraws the rows through showList, and the rows keep ticked_ and the button's state in step.
 * Both ways out run through close_, where an empty list means that nothing was chosen.
 */
#include "app/screens/reports/report_files_lane_picker.h"

#include <gtkmm/button.h>
#include <gtkmm/checkbutton.h>
#include <gtkmm/label.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/spinner.h>

#include <algorithm>
#include <optional>
#include <utility>

#include "app/screens/reports/report_files_lane_rules.h"
#include "app/screens/reports/report_view_parts.h"
#include "app/services/providers/all_assessments_provider.h"
#include "app/widgets/navigation/material_icon.h"
#include "platform/state/async_value.h"
#include "platform/state/provider_container.h"
#include "platform/state/widget_binding.h"
#include "shared/src/models/assessment.h"
#include "shared/src/models/assessment_file.h"
#include "shared/src/theme/text_style.h"
#include "shared/src/theme/theme_data.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/widgets/box_children.h"
#include "shared/src/widgets/decorated_box.h"
#include "shared/src/widgets/overlay_dialog.h"

namespace tessarel {
namespace {

constexpr int kWidth = 520;
constexpr int kHeight = 560;

using Assessments = std::vector<std::shared_ptr<Assessment>>;

// Flattens the overlay's optional answer, so a caller handles one empty vector instead of a
// missing one. The future is taken by value because it has to live in the coroutine while it is
// suspended.
platform::Future<ReportAssessmentFilesPicker::Files> pickedOf(
    platform::Future<std::optional<ReportAssessmentFilesPicker::Files>> shown) {
  std::optional<ReportAssessmentFilesPicker::Files> picked = co_await shown;
  co_return picked.value_or(ReportAssessmentFilesPicker::Files{});
}

}  // namespace

ReportAssessmentFilesPicker::ReportAssessmentFilesPicker(platform::ProviderContainer& container,
                                                         std::set<std::string> attachedIds,
                                                         std::function<void(Files)> close)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL),
      container_(container),
      attachedIds_(std::move(attachedIds)),
      close_(std::move(close)) {
  set_name("report_assessment_files_picker");
  // Closing from the card answers with an empty list, whatever is ticked at that moment.
  DecoratedBox* card = makeReportPickerCard(*this, "Add files from assessments", "report_assessment_files_picker",
                                            kWidth, kHeight, [this] { close_({}); });

  auto* scroller = Gtk::make_managed<Gtk::ScrolledWindow>();
  // Without a horizontal scrollbar the rows' minimum width counts towards the scroller's own; only
  // the height scrolls.
  scroller->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  list_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
  list_->set_name("report_assessment_files_picker_list");
  list_->set_margin_start(20);
  list_->set_margin_end(20);
  scroller->add(*list_);
  card->pack_start(*scroller, true, true);

  add_ = Gtk::make_managed<Gtk::Button>("Add");
  add_->set_name("report_assessment_files_picker_add");
  add_->get_style_context()->add_class("suggested-action");
  add_->set_halign(Gtk::ALIGN_END);
  add_->set_margin_end(20);
  add_->set_margin_bottom(16);
  add_->set_sensitive(false);
  // The list is copied into close_, and an empty one is held back here because close_ would read
  // it as a dismissal.
  add_->signal_clicked().connect([this] {
    if (!ticked_.empty()) close_(ticked_);
  });
  card->pack_start(*add_, false, false);
  // Bound last, since showList uses both list_ and add_. The value passed in is ignored: showList
  // reads the provider again.
  platform::bindProvider(*list_, container_, allAssessmentsProvider,
                         [this](const platform::AsyncValue<Assessments>&) { showList(); });
  show_all();
}

// Rebuilds the list from nothing on each change of the assessments, so ticks made before a reload
// are lost with their rows.
void ReportAssessmentFilesPicker::showList() {
  discardChildren(*list_);
  // New check buttons start unticked, so a file left in ticked_ would be added without a visible
  // tick.
  ticked_.clear();
  add_->set_sensitive(false);
  const ThemeData& theme = ThemeStyleProvider::currentTheme();
  const platform::AsyncValue<Assessments>& state = container_.read(allAssessmentsProvider);
  // The order decides what a mixed state shows: an error at rest wins over a value, while a reload
  // shows the spinner even if an older value or error is there. Files are listed only from a value
  // that is not loading.
  if (state.hasError() && !state.isLoading()) {
    list_->pack_start(
        *makeReportLabel("Could not load assessments: " + state.error()->message(), theme.textTheme.bodyMedium,
                         theme.colorScheme.error, {.name = "report_assessment_files_picker_error"}),
        false, false);
  } else if (!state.value() || state.isLoading()) {
    auto* spinner = Gtk::make_managed<Gtk::Spinner>();
    spinner->set_name("report_assessment_files_picker_loading");
    spinner->start();
    spinner->set_size_request(24, 24);
    list_->pack_start(*spinner, true, true);
  } else {
    const std::vector<AttachableAssessmentFiles> offered = attachableAssessmentFiles(*state.value(), attachedIds_);
    if (offered.empty()) {
      list_->pack_start(
          *makeReportLabel("No files to add.", theme.textTheme.bodyMedium, theme.colorScheme.onSurfaceVariant,
                           {.name = "report_assessment_files_picker_empty"}),
          false, false);
    }
    for (const AttachableAssessmentFiles& group : offered) {
      // Only a missing name falls back to the id; a name that is present but empty is used as it
      // is.
      const std::string assessmentName = group.assessment->name.value_or(group.assessment->id.value_or(""));
      auto* heading =
          makeReportLabel(assessmentName, theme.textTheme.titleSmall, theme.colorScheme.onSurfaceVariant, {.lines = 1});
      heading->set_margin_top(8);
      list_->pack_start(*heading, false, false);
      for (const std::shared_ptr<AssessmentFile>& file : group.files) {
        const std::string id = file->id.value_or("");
        auto* row = Gtk::make_managed<Gtk::CheckButton>(file->name.value_or(id));
        row->set_name("report_assessment_files_picker_file_" + id);
        // The handler shares ownership of the file, so a ticked entry stays valid when the
        // provider replaces its assessments. The row is held as a plain pointer because the
        // handler goes away with the row's own signal.
        row->signal_toggled().connect([this, row, file] {
          if (row->get_active()) {
            ticked_.push_back(file);
          } else {
            // Entries are matched by pointer, not by file id. The list keeps the order of ticking:
            // tick A, tick B, untick A and tick A again gives B, A.
            std::erase(ticked_, file);
          }
          add_->set_sensitive(!ticked_.empty());
        });
        list_->pack_start(*row, false, false);
      }
    }
  }
  list_->show_all();
}

platform::Future<ReportAssessmentFilesPicker::Files> pickReportAssessmentFiles(Gtk::Widget& context,
                                                                               platform::ProviderContainer& container,
                                                                               std::set<std::string> attachedIds) {
  using Files = ReportAssessmentFilesPicker::Files;
  // The container is captured by reference and must outlive the dialog, while the ids are copied
  // into the picker. An empty pick completes with nullopt, which pickedOf turns back into an empty
  // vector.
  return pickedOf(showOverlayDialog<Files>(
      context, [&container, attachedIds = std::move(attachedIds)](OverlayDialogComplete<Files> complete) {
        return std::make_unique<ReportAssessmentFilesPicker>(container, attachedIds, [complete](Files picked) {
          if (picked.empty()) {
            complete(std::nullopt);
          } else {
            complete(std::move(picked));
          }
        });
      }));
}

}  // namespace tessarel
