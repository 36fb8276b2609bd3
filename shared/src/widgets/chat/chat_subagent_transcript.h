#pragma once

#include <gtkmm/scrolledwindow.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "shared/src/services/chat/chat_domain_adapter.h"
#include "shared/src/widgets/chat/state/chat_session_selector_rules.h"
#include "shared/src/widgets/chat/state/chat_subagent_timeline_source.h"
#include "shared/src/widgets/chat/state/chat_transcript_assembly.h"

namespace Gtk {
class Box;
}  // namespace Gtk

namespace tessarel::platform {
class ProviderContainer;
}  // namespace tessarel::platform

namespace tessarel {

// The transcript area while a teammate of the key's session is chosen ("chat_subagent_transcript"): its tool work,
// reasoning, texts and the thinking indicator while it runs, each named by its key ("active_subagent_…"). It fetches
// the teammate's stored state once per task and follows its read-only stream while chosen; both end with it. Main
// loop only.
class ChatSubagentTranscript : public Gtk::ScrolledWindow {
 public:
  ChatSubagentTranscript(platform::ProviderContainer& container, std::string sessionKey,
                         std::shared_ptr<const ChatDomainAdapter> adapter, std::filesystem::path assetsDir);

  // The teammate to show, or none (the stream closes).
  void select(std::optional<ChatSubagentSessionEntry> entry);
  [[nodiscard]] const std::optional<ChatSubagentSessionEntry>& selected() const { return selected_; }
  [[nodiscard]] const std::vector<TranscriptEntry>& entries() const { return entries_; }
  [[nodiscard]] ChatSubagentTimelineSource& source() { return source_; }

 private:
  void rebuild();
  [[nodiscard]] Gtk::Widget* build(const TranscriptEntry& entry);

  platform::ProviderContainer& container_;
  std::string sessionKey_;
  std::shared_ptr<const ChatDomainAdapter> adapter_;
  std::filesystem::path assetsDir_;
  std::optional<ChatSubagentSessionEntry> selected_;
  std::vector<TranscriptEntry> entries_;
  Gtk::Box* list_ = nullptr;
  ChatSubagentTimelineSource source_;
};

}  // namespace tessarel
