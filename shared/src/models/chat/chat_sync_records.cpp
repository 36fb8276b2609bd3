#include "shared/src/models/chat/chat_sync_records.h"

#include "shared/src/models/chat/agent_json_coercion.h"

namespace tessarel {

namespace {

ChatSyncRevisions revisionsUnder(const Json& object, std::string_view key) {
  const Json* revisions = readObject(object, key);
  return revisions ? ChatSyncRevisions::fromJson(*revisions) : ChatSyncRevisions{};
}

std::int64_t revision(const Json& object, std::string_view key) {
  const Json* value = findValue(object, key);
  return value && value->is_number() ? intFromJson(value) : 0;
}

}  // namespace

ChatSyncRevisions ChatSyncRevisions::fromJson(const Json& object) {
  return ChatSyncRevisions{revision(object, "event"), revision(object, "transcript"), revision(object, "triggers"),
                           revision(object, "admissions"), revision(object, "transcript_generation")};
}

ChatSyncTranscriptBootstrap ChatSyncTranscriptBootstrap::fromJson(const Json& object) {
  ChatSyncTranscriptBootstrap transcript;
  (void)readDouble(object, "revision");
  (void)readDouble(object, "generation");
  if (const Json* messages = readArray(object, "messages")) {
    for (const Json& message : *messages) {
      if (message.is_object()) transcript.messages.push_back(AgentMessage::fromJson(message));
    }
  }
  (void)readString(object, "older_cursor");
  (void)readBool(object, "complete");
  return transcript;
}

ChatSyncBootstrap ChatSyncBootstrap::fromJson(const Json& object) {
  ChatSyncBootstrap bootstrap;
  bootstrap.protocolVersion = readTruncatedInt(object, "protocol_version").value_or(0);
  bootstrap.eventCursor = readTextOr(object, "event_cursor");
  bootstrap.projectionRevisions = revisionsUnder(object, "projection_revisions");
  if (const Json* transcript = readObject(object, "transcript")) {
    bootstrap.transcript = ChatSyncTranscriptBootstrap::fromJson(*transcript);
  }
  return bootstrap;
}

ChatSyncOperation ChatSyncOperation::fromJson(const Json& object) {
  for (const char* key : {"projection", "type", "entity_id"}) (void)readString(object, key);
  return {};
}

ChatSyncChange ChatSyncChange::fromJson(const Json& object) {
  ChatSyncChange change;
  for (const char* key : {"change_id", "mutation_id", "session_id"}) (void)readString(object, key);
  change.revisions = revisionsUnder(object, "revisions");
  (void)readArray(object, "changed_projections");
  if (const Json* operations = readArray(object, "operations")) {
    for (const Json& operation : *operations) {
      if (operation.is_object()) (void)ChatSyncOperation::fromJson(operation);
    }
  }
  (void)readString(object, "created_at");
  return change;
}

ChatSyncChangePage ChatSyncChangePage::fromJson(const Json& object) {
  ChatSyncChangePage page;
  if (const Json* changes = readArray(object, "changes")) {
    for (const Json& change : *changes) {
      if (change.is_object()) page.changes.push_back(ChatSyncChange::fromJson(change));
    }
  }
  page.projectionRevisions = revisionsUnder(object, "projection_revisions");
  page.currentRevisions =
      findValue(object, "current_revisions") ? revisionsUnder(object, "current_revisions") : page.projectionRevisions;
  page.nextCursor = readTextOr(object, "next_cursor");
  page.hasMore = readBoolOr(object, "has_more");
  return page;
}

ChatSyncResetRequiredException::ChatSyncResetRequiredException(std::string reason)
    : std::runtime_error("Chat sync reset required: " + reason), reason_(std::move(reason)) {}

}  // namespace tessarel
