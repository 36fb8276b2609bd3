#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/async/future.h"
#include "platform/json/json_reader.h"
#include "platform/state/ref.h"

namespace tessarel {

class CalibrationStagedFiles;
class ChatDomainAdapter;
struct GoAgentSessionState;
class User;

// The prompt a calibration run sends, as the set-up steps shape it. Immutable; each change makes a copy.
struct CalibrationPromptDraft {
  // The pricing-defaults sentence, or none.
  std::optional<std::string> defaults;
  // The defaults were included or skipped.
  bool reviewed = false;
  // Preset instructions in the order they were chosen.
  std::vector<std::string> selectedInstructions;
  std::string customInstructions;

  // "Extract rates from the staged files.", the defaults, each chosen preset and the trimmed custom text when not
  // empty, one blank line between them.
  [[nodiscard]] std::string prompt() const;
  [[nodiscard]] CalibrationPromptDraft withDefaults(std::optional<std::string> sentence, bool isReviewed) const;
  [[nodiscard]] CalibrationPromptDraft withSelectedInstructions(std::vector<std::string> chosen) const;
  [[nodiscard]] CalibrationPromptDraft withCustomInstructions(std::string text) const;
};

// The preset instructions, in the order their chips stand.
[[nodiscard]] const std::vector<std::string>& calibrationPresetInstructions();
// The chosen presets with `text` added at the end when `on`, else taken out.
[[nodiscard]] std::vector<std::string> toggleCalibrationInstruction(const std::vector<std::string>& chosen,
                                                                    const std::string& text, bool on);

// What the pricing-defaults step starts with and states.
struct CalibrationPricingDefaults {
  std::string margin = "30";
  // An upper-case code of the shared currency list.
  std::string currency = "NZD";
  std::string region;
  // "metric" or "imperial".
  std::string unitSystem = "metric";
};
// The starting values: the region and currency of the company, else of the user; the currency "NZD" when neither
// has one, and a code outside the list read as "USD".
[[nodiscard]] CalibrationPricingDefaults calibrationPricingDefaultsFor(const User* company, const User* user);
// "My pricing defaults: default margin 30%, currency NZD, region NZ, measurements in metric units. Save these as
// memory rules so future assessments use them.", the margin and region left out when blank after trimming.
[[nodiscard]] std::string calibrationPricingSentence(const CalibrationPricingDefaults& defaults);
// The line under the margin field when its text, trimmed, is neither blank nor a percentage written in decimal
// digits ("30", "12.5"): the sentence would otherwise tell the agent "default margin abc%".
[[nodiscard]] std::optional<std::string> calibrationMarginProblem(std::string_view margin);

// The guided set-up's steps and where the user stands in them. Main loop only.
class CalibrationSteps {
 public:
  enum class Step { welcome, documents, defaults, instructions, run };

  explicit CalibrationSteps(bool onboarding) : onboarding_(onboarding) {}

  [[nodiscard]] bool onboarding() const { return onboarding_; }
  [[nodiscard]] std::vector<Step> steps() const;
  [[nodiscard]] int count() const { return static_cast<int>(steps().size()); }
  [[nodiscard]] int current() const { return current_; }
  [[nodiscard]] int furthest() const { return furthest_; }
  [[nodiscard]] Step currentStep() const { return steps()[static_cast<std::size_t>(current_)]; }

  // Shows the step at `index` unless it is the current one or out of range; raises the furthest step.
  void show(int index);
  // Leaves onboarding: the welcome goes, and both positions step back by one within the new range.
  void leaveOnboarding();

  // `complete` holds each step's completion in step order.
  [[nodiscard]] bool canOpen(int index, const std::vector<bool>& complete) const;
  [[nodiscard]] bool canContinue(const std::vector<bool>& complete) const;

  // "Let’s teach Tessarel your pricing" in onboarding, else "Calibrate your pricing".
  [[nodiscard]] std::string title() const;
  // "Step 2 of 4".
  [[nodiscard]] std::string position() const;

 private:
  bool onboarding_;
  int current_ = 0;
  int furthest_ = 0;
};

// "Welcome", "Documents", "Defaults", "Instructions", "Run".
[[nodiscard]] std::string calibrationStepLabel(CalibrationSteps::Step step);
// The line under the header's title.
[[nodiscard]] std::string calibrationStepDescription(CalibrationSteps::Step step);

// What the run step derives from the session of the calibration chat.
struct CalibrationRunView {
  enum class Tone { question, working, muted, success, error };
  Tone tone = Tone::muted;
  std::string status;
};
// The session runs on the server or streams.
[[nodiscard]] bool calibrationSessionRunning(const GoAgentSessionState& session);
// "Needs your answer", "Working... <tool>", "Reconnecting...", "Finished - report ready", "Ready to run" or the
// session's error, the first that holds.
[[nodiscard]] CalibrationRunView calibrationRunStatus(const GoAgentSessionState& session, bool reportExists);
// "Calibration running…" while running, else "Run calibration on N file(s)".
[[nodiscard]] std::string calibrationRunLabel(std::size_t files, bool running);
// The caption under the run button, or none.
[[nodiscard]] std::optional<std::string> calibrationRunCaption(bool mayRun, std::size_t files, bool running,
                                                               const std::optional<std::string>& tool);

// A run: the staged uids in their order and the prompt that goes with them.
struct CalibrationRunRequest {
  std::vector<std::string> fileUids;
  std::string prompt;
};
// {"rate_extraction_file_uids": [...], "rate_extraction_path": "rate-book"}.
[[nodiscard]] Json calibrationRunMetadata(const std::vector<std::string>& fileUids);
// Registers the adapter under its key, awaits the session, then sends the prompt with only the run's metadata. None
// when it was sent, else the error's text (logged as "Calibration message send failed: ...").
[[nodiscard]] platform::Future<std::optional<std::string>> sendCalibrationRun(
    platform::Ref ref, std::shared_ptr<const ChatDomainAdapter> adapter, CalibrationRunRequest request);

// The calibration tab's watch on a run's agent turn: once a sent run's session stops running and streaming, the
// staged documents are emptied when the turn ended without an error and kept for a retry when it failed. A session
// going idle without a sent run leaves them alone. Main loop only.
class CalibrationExtractionTurn {
 public:
  void sent() { inFlight_ = true; }
  [[nodiscard]] bool inFlight() const { return inFlight_; }
  // Each new state of the calibration session.
  void sessionChanged(const GoAgentSessionState& session, CalibrationStagedFiles& staged);

 private:
  bool inFlight_ = false;
  bool busy_ = false;
};

}  // namespace tessarel
