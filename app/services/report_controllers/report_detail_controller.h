#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/services/providers/report_starter_option.h"
#include "platform/async/future.h"
#include "platform/async/save_queue.h"
#include "platform/router/navigator.h"
#include "platform/state/controller_notifier.h"
#include "platform/state/provider_family.h"
#include "platform/state/provider_subscription.h"
#include "shared/src/logging/log_level.h"
#include "shared/src/logging/screen_notice.h"

namespace tessarel {

namespace platform {
class FileSelectorClient;
}  // namespace platform

class PlatformFile;
class Report;
class S3Object;

// One file about to be uploaded into the report: its name, its extension without the dot (none without one) and
// how to store it.
struct ReportUploadCandidate {
  std::string name;
  std::optional<std::string> extension;
  std::function<platform::Future<std::shared_ptr<S3Object>>()> upload;
};

inline constexpr const char* kReportLoadFailedText = "Could not load this report.";
inline constexpr const char* kReportNotFoundText = "Report not found";
inline constexpr const char* kReportLoadFailedLog = "ReportDetailScreen: load error: ";
inline constexpr const char* kReportSaveNameFailedLog = "ReportDetailScreen: save name error: ";
inline constexpr const char* kReportPdfFailedLog = "ReportDetailScreen: report PDF download failed: ";
inline constexpr const char* kReportUploadFailedLog = "ReportDetailScreen: failed to upload ";
inline constexpr const char* kReportAttachFailedLog = "ReportDetailScreen: failed to attach report files: ";
inline constexpr const char* kReportAttachExistingFailedLog = "ReportDetailScreen: attach existing files failed: ";
inline constexpr const char* kReportDetachFailedLog = "ReportDetailScreen: detach file failed: ";
inline constexpr const char* kReportWorkspaceDeleteFailedLog = "ReportDetailScreen: HTML report delete failed: ";

// What the report workspace shows while it is open; it is forgotten when the workspace closes.
struct ReportDetailState {
  std::shared_ptr<Report> report;
  // Until the first load ends; nothing sets it again.
  bool isLoading = true;
  std::optional<std::string> loadError;
  // Only the newest load publishes.
  int loadGeneration = 0;
  // The title field's text, and whether it is shown.
  std::string nameText;
  bool isEditingName = false;
  bool isSavingName = false;
  // The id of the report whose conversion was started last; each id is converted once unless retried.
  std::optional<std::string> conversionAttemptedFor;
  bool conversionFailed = false;
  // A PDF download runs; a second one waits for it to end.
  bool isDownloadingPdf = false;
  // An upload batch, an attach or a removal runs; the others are refused meanwhile.
  bool fileActionBusy = false;
  // The start of a report without content: the point picked, the description typed, and whether it runs.
  std::optional<ReportStarterOption> startChoice;
  std::string startDescription;
  bool isStarting = false;
  // A delete runs; once it succeeded the workspace leaves.
  bool isDeleting = false;
  bool deleted = false;
};

// Which page the report lane shows.
enum class ReportLane {
  loading,
  // No report: the load error, or "Report not found".
  status,
  // A report without content.
  startView,
  body,
  conversionPending,
  conversionFailed,
};

[[nodiscard]] ReportLane reportLaneFor(const ReportDetailState& state);
// The text of the status page: the load error, else "Report not found".
[[nodiscard]] std::string reportStatusText(const ReportDetailState& state);
// The session key of the report's agent chat, "report:<id>".
[[nodiscard]] std::string reportSessionKey(const std::string& reportId);

// The report workspace's loading, format conversion, rename, start, PDF download, delete and files, without a window:
// the screen (and every view of the workspace bound to it) shows the state, its toasts wait as notices. Every report
// it receives also goes into the report list. It lives in the provider container, one per report id
// (reportDetailControllerProvider), so a view rebuilt while its work runs finds it busy with its drafts; a request it
// started keeps it until the request ends, and a reply that comes after a newer load started is dropped without a
// message. Main loop only.
class ReportDetailController final : public platform::ControllerNotifier {
 public:
  explicit ReportDetailController(std::string reportId);
  // A title being typed is saved, as a focus loss would save it.
  ~ReportDetailController() override;

  [[nodiscard]] const ReportDetailState& state() const { return state_; }
  [[nodiscard]] const std::string& reportId() const { return reportId_; }
  // The outcomes of its work not yet shown; the view bound takes them when it shows, each once.
  [[nodiscard]] std::vector<ScreenNotice> takeNotices() { return notices_.take(); }
  // How many times the workspace was asked to show the assistant's conversation (a start handed a description to
  // it); a view that shows the chat on a phone follows the count.
  [[nodiscard]] int chatReveals() const { return chatReveals_; }

  // A report handed over by the page that opened the workspace: shown at once while nothing is shown yet.
  void showHandedOver(std::shared_ptr<Report> initial);
  // Once per controller: starts the first load and reloads, keeping a title being typed, on every change of
  // reportsVersionProvider. A view bound again later starts nothing more.
  void start();
  // Loads the report; `preserveNameEdit` keeps the title text while the title is being edited.
  [[nodiscard]] platform::Future<void> loadReport(bool preserveNameEdit = false);
  // A report that another action returned (the files lane): shown and put into the list.
  void applyLoadedReport(std::shared_ptr<Report> report);
  // A report the start began: shown with its name as the title text; the start updates the list itself.
  void applyStartedReport(std::shared_ptr<Report> report);
  // Forgets the last conversion attempt and starts it again.
  void retryConversion();

  // Not while a rename runs.
  void startEditingName();
  void setNameText(std::string text);
  // Ends editing and saves a name that is neither blank nor the current one, trimmed. The save is the application's
  // (a SaveQueue of its SaveScope): it reaches the backend, and the report list takes the stored report, also when the
  // screen went meanwhile.
  [[nodiscard]] platform::Future<void> submitName();
  // The title field lost the focus: submits while editing, so a focus loss after the done key sends nothing more.
  void nameFocusLost();

  // The start of a report without content: the starting point picked and the description typed (the view typing it
  // is not told again), kept for every view of the start; startFromChoice applies the point to `report`, hands the
  // description to the assistant and shows the started report, or keeps both and toasts "Could not start this
  // report: <error>". Nothing while a start or a file action runs or before a point is picked.
  void chooseStart(ReportStarterOption option);
  void setStartDescription(std::string text);
  [[nodiscard]] platform::Future<void> startFromChoice(std::shared_ptr<const Report> report);

  // Downloads the report's PDF and offers it in the save dialog under the name the server suggests: "Report
  // downloaded" once the dialog closed, whatever was chosen there, or "Could not download the report PDF." (logged).
  // Nothing while a download runs or no report is shown.
  [[nodiscard]] platform::Future<void> downloadPdf(platform::FileSelectorClient& selector);
  // Deletes the shown report through the report list: true when it is gone, and the workspace (the page `workspace`
  // navigates, whichever view of it is shown by then) goes back; false with the toast "Could not delete the report."
  // (logged) otherwise. Nothing more while a delete runs.
  [[nodiscard]] platform::Future<bool> deleteReport(platform::Navigator workspace);

  // Uploads the files one after another, a failed one counted and logged, then attaches those stored as the
  // report's images (by extension) and documents: "Uploaded <n> files successfully." and "<n> files failed to
  // upload."; "Could not add files to the report." when the attach fails. Nothing while busy or without a report.
  [[nodiscard]] platform::Future<void> uploadReportFiles(std::vector<ReportUploadCandidate> candidates);
  // Asks for files of the supported types (several at once), warns of the others with the picker's rejection text,
  // then uploads the accepted ones as uploadReportFiles does. Nothing while busy.
  [[nodiscard]] platform::Future<void> pickAndUploadReportFiles(platform::FileSelectorClient& selector);
  // Files dropped on the lane, by path, named by the last path segment: those of unsupported types are refused with
  // a warning; one over 50 MB is skipped before any of it is read, "<name> is too large (<size> > 50.0 MB)"; the
  // rest are read and uploaded. Nothing while busy or for no files.
  [[nodiscard]] platform::Future<void> uploadDroppedReportFiles(std::vector<std::string> paths);
  // Attaches files of the report's assessment and reads the report again: "<n> files added to report.", or "Could
  // not add files to the report.".
  [[nodiscard]] platform::Future<void> attachExistingFiles(std::vector<std::string> fileIds);
  // Takes one of the report's own files off it: "File removed from report.", or "Could not remove the file.".
  [[nodiscard]] platform::Future<void> detachFile(std::string fileId);

 private:
  using RenameQueue = platform::SaveQueue<std::string, std::string>;

  [[nodiscard]] static platform::Future<void> runLoad(ReportDetailController* self, int generation,
                                                      bool preserveNameEdit, platform::CancellationToken token);
  [[nodiscard]] static platform::Future<void> runConversion(ReportDetailController* self,
                                                            std::shared_ptr<Report> report,
                                                            platform::CancellationToken token);
  [[nodiscard]] static platform::Future<void> runRename(ReportDetailController* self, std::string name,
                                                        platform::CancellationToken token);
  // The save of the rename queue; the stored report goes into `renamed` and the report list.
  [[nodiscard]] static platform::Future<void> saveName(platform::Ref ref, std::string reportId, std::string name,
                                                       std::shared_ptr<std::optional<Report>> renamed);
  [[nodiscard]] std::optional<std::string> nameToSave() const;
  [[nodiscard]] static platform::Future<void> runPdfDownload(ReportDetailController* self,
                                                             platform::FileSelectorClient* selector,
                                                             platform::CancellationToken token);
  [[nodiscard]] static platform::Future<bool> runDelete(ReportDetailController* self, std::shared_ptr<Report> report,
                                                        platform::Navigator workspace,
                                                        platform::CancellationToken token);
  [[nodiscard]] static platform::Future<void> runUpload(ReportDetailController* self,
                                                        std::vector<ReportUploadCandidate> candidates,
                                                        platform::CancellationToken token);
  [[nodiscard]] static platform::Future<void> runPick(ReportDetailController* self,
                                                      platform::FileSelectorClient* selector,
                                                      platform::CancellationToken token);
  [[nodiscard]] static platform::Future<void> runDrop(ReportDetailController* self, std::vector<std::string> paths,
                                                      platform::CancellationToken token);
  // The files within the upload limit, each read only when it is uploaded; the others are named in a warning.
  [[nodiscard]] static platform::Future<std::vector<ReportUploadCandidate>> withinLimit(
      ReportDetailController* self, std::vector<PlatformFile> files, bool dropped, platform::CancellationToken token);
  [[nodiscard]] static platform::Future<void> runAttachExisting(ReportDetailController* self,
                                                                std::vector<std::string> fileIds,
                                                                platform::CancellationToken token);
  [[nodiscard]] static platform::Future<void> runDetach(ReportDetailController* self, std::string fileId,
                                                        platform::CancellationToken token);
  void endFileAction();
  void convertIfNeeded(const std::shared_ptr<Report>& report);
  void putIntoList(const std::shared_ptr<Report>& report);
  [[nodiscard]] static platform::Future<void> runStart(ReportDetailController* self,
                                                       std::shared_ptr<const Report> report, ReportStarterOption option,
                                                       std::string description, platform::CancellationToken token);
  // Leaves the toast and shows the controller again, so that the view bound takes it.
  void postNotice(UserNotificationSeverity severity, std::string text);
  // The rename queue, made at the first rename: it needs the container.
  [[nodiscard]] RenameQueue& renames();

  std::string reportId_;
  ReportDetailState state_;
  Notices<> notices_;
  int chatReveals_ = 0;
  bool started_ = false;
  platform::ProviderSubscription versionWatch_;
  std::shared_ptr<RenameQueue> renames_;
  std::shared_ptr<std::optional<Report>> renamed_;
};

// One workspace controller per report id, disposed when no view binds it and nothing of it runs:
// "reportDetailControllerProvider(<id>)".
extern const platform::NotifierProviderFamily<ReportDetailController, std::string> reportDetailControllerProvider;

}  // namespace tessarel
