#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/async/cancellation_scope.h"
#include "platform/async/future.h"
#include "platform/async/save_queue.h"
#include "platform/state/provider_subscription.h"
#include "platform/state/ref.h"
#include "shared/src/logging/log_level.h"

namespace tessarel {

namespace platform {
class FileSelectorClient;
class ProviderContainer;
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

// The report workspace's loading, format conversion and rename, without a window: the screen shows the state and
// the toasts. Every report it receives also goes into the report list. Work it starts dies with it: a reply that
// comes after it went, or after a newer load started, is dropped without a message. Main loop only; `container`
// outlives the controller.
class ReportDetailController {
 public:
  using ToastSink = std::function<void(UserNotificationSeverity severity, const std::string& text)>;

  // An initial report shows at once; start() loads it anyway.
  ReportDetailController(platform::ProviderContainer& container, std::string reportId,
                         std::shared_ptr<Report> initial = nullptr);
  // A title being typed is saved, as a focus loss would save it.
  ~ReportDetailController();
  ReportDetailController(const ReportDetailController&) = delete;
  ReportDetailController& operator=(const ReportDetailController&) = delete;

  [[nodiscard]] const ReportDetailState& state() const { return state_; }
  [[nodiscard]] const std::string& reportId() const { return reportId_; }
  // Called after every change of the state.
  void setOnChanged(std::function<void()> onChanged) { onChanged_ = std::move(onChanged); }
  void setToastSink(ToastSink sink) { toast_ = std::move(sink); }

  // Starts the first load and reloads, keeping a title being typed, on every change of reportsVersionProvider.
  void start();
  // Loads the report; `preserveNameEdit` keeps the title text while the title is being edited.
  [[nodiscard]] platform::Future<void> loadReport(bool preserveNameEdit = false);
  // A report that another action returned (the files lane, the start view): shown and put into the list.
  void applyLoadedReport(std::shared_ptr<Report> report);
  // A report the start view began: shown with its name as the title text; the start view updates the list itself.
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

  // Downloads the report's PDF and offers it in the save dialog under the name the server suggests: "Report
  // downloaded" once the dialog closed, whatever was chosen there, or "Could not download the report PDF." (logged).
  // Nothing while a download runs or no report is shown.
  [[nodiscard]] platform::Future<void> downloadPdf(platform::FileSelectorClient& selector);
  // Deletes the shown report through the report list: true when it is gone and the workspace should leave; false
  // with the toast "Could not delete the report." (logged) otherwise.
  [[nodiscard]] platform::Future<bool> deleteReport();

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
  void showToast(UserNotificationSeverity severity, const std::string& text);
  void changed();

  platform::ProviderContainer& container_;
  std::string reportId_;
  ReportDetailState state_;
  std::function<void()> onChanged_;
  ToastSink toast_;
  platform::ProviderSubscription versionWatch_;
  using RenameQueue = platform::SaveQueue<std::string, std::string>;
  std::shared_ptr<RenameQueue> renames_;
  std::shared_ptr<std::optional<Report>> renamed_;
  platform::CancellationScope scope_;
};

}  // namespace tessarel
