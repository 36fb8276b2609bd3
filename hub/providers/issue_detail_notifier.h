#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/async/future.h"
#include "platform/json/json_reader.h"
#include "platform/state/async_notifier.h"
#include "platform/state/provider_family.h"

namespace tessarel {
class LineItem;
}

namespace cadix {

// One issue for the detail views, by id, on the project-independent path. A write holds the reply (notifying even
// when it compares equal) and publishes the issue's change and its parent's (issueChanges), which the project's list,
// the parent's detail and the task lists follow. The detail follows the issues too: it reads again after a change
// published elsewhere of its issue (not of its removal) or of the whole collection. Failures reach the caller with the
// held issue unchanged. Writes wait behind the issue's earlier ones (IssueWriteQueue). Main loop only; each call takes
// the current HTTP client; after disposal an answer changes nothing.
class IssueDetailNotifier : public tessarel::platform::AsyncNotifier<std::shared_ptr<tessarel::LineItem>>,
                            public std::enable_shared_from_this<IssueDetailNotifier> {
 public:
  using Issue = std::shared_ptr<tessarel::LineItem>;

  explicit IssueDetailNotifier(std::string issueId) : issueId_(std::move(issueId)) {}

  [[nodiscard]] tessarel::platform::Future<Issue> build() override;
  // Fetches again without a loading state; holds the issue or the error. Never fails.
  [[nodiscard]] tessarel::platform::Future<void> refresh();
  // Sends {"set": fields, "remove": removeInput}; nothing while no issue is held (the first load, a failed first
  // load, or none). A reload keeps the last issue, so a write during it is sent.
  [[nodiscard]] tessarel::platform::Future<void> updateField(tessarel::Json fields,
                                                             std::optional<tessarel::Json> removeInput = std::nullopt);
  // A record of the issue the project's owner holds now (an edit shown, its answer, a put-back): held as it is
  // while this detail shows the issue, without reading again. `published`: the owner publishes the issue's change
  // next, which this detail then holds already.
  void follow(Issue record, bool published);

 private:
  using Self = std::weak_ptr<IssueDetailNotifier>;

  [[nodiscard]] static tessarel::platform::Future<Issue> load(tessarel::platform::Ref ref, std::string issueId);
  [[nodiscard]] static tessarel::platform::Future<void> reloading(Self self, tessarel::platform::Ref ref,
                                                                  std::string issueId);
  [[nodiscard]] static tessarel::platform::Future<void> updating(Self self, tessarel::platform::Ref ref, Issue held,
                                                                 tessarel::Json set,
                                                                 std::optional<tessarel::Json> remove);

  std::string issueId_;
  bool publishing_ = false;
  bool followed_ = false;
};

// One member per issue id, kept for the life of the program.
extern const tessarel::platform::AsyncNotifierProviderFamily<IssueDetailNotifier, std::string> issueDetailProvider;

}  // namespace cadix
