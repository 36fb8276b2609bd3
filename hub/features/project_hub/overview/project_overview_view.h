#pragma once

#include <gtkmm/box.h>

#include <string>

#include "hub/features/project_hub/overview/programme_datum_line.h"
#include "hub/models/cadix_section.h"
#include "platform/async/cancellation_scope.h"
#include "platform/async/owned_work.h"

namespace tessarel::platform {
class ProviderContainer;
}

namespace cadix {

class OverviewInterimColumn;
struct ProgrammeDates;

// Section 01 of a project: "Where the job stands", with "Documents" ("overview_documents") opening the project's
// documents, then the programme and cost datum, the day rail and the attention strip. The datum sheet follows the
// project list, the money state and the user's right to manage the project, rebuilt once per turn; "today" is read
// at each rebuild. Named "ProjectOverviewView"; the datum sheet "overview_datum" with its chip
// "overview_datum_chip", text "overview_datum_text", buttons "overview_set_programme",
// "overview_correct_programme" and "overview_edit_programme", marks "programme_mark_0" to "programme_mark_3" and line
// "programme_datum_line". Main loop only; `container` outlives it.
class ProjectOverviewView : public Gtk::Box {
 public:
  ProjectOverviewView(tessarel::platform::ProviderContainer& container, std::string projectId, DayRailScope scope);
  ~ProjectOverviewView() override;

  // The URL's "who" changed: the rail and the attention strip bind the other audience, keeping the rail's day.
  void setScope(DayRailScope scope);

  [[nodiscard]] const ProgrammeDatumLine& datumLine() const { return line_; }

 private:
  void showDatum();
  void openPane();
  // The valid datum's line and marks.
  void addDatumProper(Gtk::Box& body, const ProgrammeDates& dates);

  tessarel::platform::ProviderContainer& container_;
  std::string projectId_;
  Gtk::Box datumHolder_{Gtk::ORIENTATION_VERTICAL, 0};
  OverviewInterimColumn* feeds_ = nullptr;
  // Kept across rebuilds, so that it repaints only when what it draws changed.
  ProgrammeDatumLine line_;
  tessarel::platform::CancellationScope lifetime_;
  tessarel::platform::CoalescedLater datumLater_{lifetime_, [this] { showDatum(); }};
};

}  // namespace cadix
