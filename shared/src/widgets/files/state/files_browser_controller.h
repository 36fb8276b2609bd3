#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/async/clock.h"
#include "platform/async/future.h"
#include "platform/state/controller_notifier.h"
#include "platform/state/provider_family.h"
#include "shared/src/logging/screen_notice.h"
#include "shared/src/widgets/files/state/files_browser_state.h"

namespace tessarel {

inline constexpr auto kFilesSearchPause = std::chrono::milliseconds(300);

// A files browser's work, below its views: the host's data and its busy, loading and failed states, the browser's own
// choices (search as typed and as settled 300 ms after the last key, sort, page, view mode, selection, focus), the
// listing worked out for the width last shown, and the host's refresh, one read at a time. Keyed by the host's name for
// the level it shows, so a view made again (a new width, a theme, a host's rebuild) finds the browser as it was and a
// press of Refresh while a read runs starts none; disposed with its last view once no read of it runs. Outcomes wait
// in takeNotices() for the view shown when they come. Main loop only.
class FilesBrowserController final : public platform::ControllerNotifier {
 public:
  explicit FilesBrowserController(const std::string& key);

  // The first view of it picks the view mode; later ones find the one chosen.
  void open(FilesViewMode initialMode);

  [[nodiscard]] const FilesBrowserState& state() const { return state_; }
  // A change of the browser's own choices, then the views show it.
  void update(const std::function<void(FilesBrowserState&)>& change);

  [[nodiscard]] const FilesData& data() const { return data_; }
  void setData(FilesData data);
  [[nodiscard]] bool busy() const { return busy_; }
  void setBusy(bool busy);
  // The host reads a level it has no data of yet; a level it shows already stays shown while it reads it again.
  [[nodiscard]] bool loading() const { return loading_; }
  void setLoading(bool loading);
  [[nodiscard]] const std::optional<std::string>& error() const { return error_; }
  void setError(std::optional<std::string> error);

  // The listing of the data for `width`, kept as the one the views show until the next.
  const FilesListing& relist(const FilesCapabilities& capabilities, double width);
  [[nodiscard]] const FilesListing& listing() const { return listing_; }

  // The search field's text; an empty one settles at once, another after the pause.
  [[nodiscard]] const std::string& typed() const { return typed_; }
  void typeSearch(std::string text);

  // Runs the host's read unless one runs; its failure is noted "Refresh failed: <error>".
  void refresh(const std::function<platform::Future<void>()>& read);
  [[nodiscard]] bool refreshing() const { return refreshing_; }
  // The host's reindex of a file; its failure is noted with its text.
  void reindex(platform::Future<void> work);

  [[nodiscard]] std::vector<ScreenNotice> takeNotices();

 private:
  void settleQuery(const std::string& text);
  [[nodiscard]] static platform::Future<void> reading(std::shared_ptr<FilesBrowserController> self,
                                                      platform::Future<void> read);
  [[nodiscard]] static platform::Future<void> reindexing(std::shared_ptr<FilesBrowserController> self,
                                                         platform::Future<void> work);

  bool opened_ = false;
  FilesBrowserState state_;
  FilesData data_;
  bool busy_ = false;
  bool loading_ = false;
  std::optional<std::string> error_;
  FilesListing listing_;
  std::string typed_;
  platform::Timer searchPause_;
  bool refreshing_ = false;
  Notices<> notices_;
};

extern const platform::NotifierProviderFamily<FilesBrowserController, std::string> filesBrowserControllerProvider;

}  // namespace tessarel
