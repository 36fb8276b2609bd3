#pragma once

#include <memory>
#include <optional>
#include <string>

#include "hub/models/panel_request.h"
#include "hub/providers/panel_key.h"
#include "platform/async/future.h"
#include "platform/state/controller_notifier.h"
#include "platform/state/provider_family.h"
#include "shared/src/utils/civil_date.h"

namespace tessarel {
class Assessment;
}

namespace cadix {

// "2026-03-02": the date's own year padded to four digits, month and day to two; empty for none.
[[nodiscard]] std::string formatProgrammeDate(const std::optional<tessarel::CivilDate>& date);
// The date of a whole "YYYY-MM-DD" text, none for any other text or for a day the calendar has not ("2026-02-30",
// "2026-13-01").
[[nodiscard]] std::optional<tessarel::CivilDate> parseProgrammeDate(const std::string& text);

enum class ProgrammeField { commencement, completion };

// The state and the one request of the programme baseline pane: the two date texts, their messages, the saving and
// picked flags, and the save through ProjectNotifier::updateProgrammeBaseline. Keyed by the pane's request, so the
// pane's body made again (an inspector opened or closed, a resize) shows the dates picked before. The fields follow
// the listed project until a date is picked; a picked date stays until the pane goes or a conflict reloads the
// stored dates. The save runs in the application's saves scope and holds the controller; a pane closed meanwhile is
// told nothing. Holds no view. Main loop only.
class ProgrammeBaselineController final : public tessarel::platform::ControllerNotifier {
 public:
  explicit ProgrammeBaselineController(const PanelKey& key);

  // The first listed project of the pane's id, none while the list has none.
  [[nodiscard]] std::shared_ptr<tessarel::Assessment> project();

  // At each build that has a project: true when its values (id and updatedAt) are new and nothing was picked, and so
  // are to be loaded after the frame with loadFields().
  [[nodiscard]] bool takesProject(const tessarel::Assessment& project);
  // Puts the project's dates into the fields unless a date was picked meanwhile; the field to focus (the first
  // empty one), none when both are filled or nothing was loaded.
  std::optional<ProgrammeField> loadFields(const tessarel::Assessment& project);

  [[nodiscard]] const std::string& text(ProgrammeField field) const;
  // The field's message from the last save: "<label> is required" or "Use YYYY-MM-DD"; none when valid.
  [[nodiscard]] const std::optional<std::string>& error(ProgrammeField field) const;
  // "Commencement date", "Contract completion date".
  [[nodiscard]] static std::string label(ProgrammeField field);
  // The day the picker opens on: the field's date, else today.
  [[nodiscard]] tessarel::CivilDate pickerStart(ProgrammeField field) const;
  void pick(ProgrammeField field, tessarel::CivilDate date);
  [[nodiscard]] bool edited() const { return edited_; }

  // The message for the pane's snack bar (4 s) not shown yet: the inverted dates, the conflict, another failure. The
  // view bound when it comes shows it, once.
  [[nodiscard]] std::optional<std::string> takeMessage();

  [[nodiscard]] bool saving() const { return saving_; }
  // "Set programme dates", "Saving…" while saving.
  [[nodiscard]] std::string saveLabel() const;

  // Checks the fields and sends the dates over the project of the latest list (so that its updatedAt is the
  // expected version). Success closes the pane and toasts "Programme baseline set"; a conflict reloads the list and
  // the stored dates; another failure keeps the typed dates. Ignored while saving. Never fails.
  [[nodiscard]] tessarel::platform::Future<void> save();
  // Closes the pane without saving.
  void cancel();

 private:
  static tessarel::platform::Future<void> saving(std::shared_ptr<ProgrammeBaselineController> self,
                                                 std::shared_ptr<tessarel::Assessment> project,
                                                 tessarel::CivilDate commencement, tessarel::CivilDate completion);
  [[nodiscard]] bool validate();
  void tell(std::string message);

  ProgrammeContextPane request_;
  std::string commencement_;
  std::string completion_;
  std::optional<std::string> commencementError_;
  std::optional<std::string> completionError_;
  std::optional<std::string> loadedKey_;
  std::optional<std::string> message_;
  bool edited_ = false;
  bool saving_ = false;
};

extern const tessarel::platform::NotifierProviderFamily<ProgrammeBaselineController, PanelKey>
    programmeBaselineControllerProvider;

}  // namespace cadix
