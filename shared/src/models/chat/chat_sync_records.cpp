/*
 * Decodes the JSON replies of the chat sync into records through constant field tables. Each
 * fromJson starts from a default record and lets readFields fill it from the table of its type.
 * The tables refer to one another through nested and objectEntries, so reading a change page goes
 * down into its changes, and from each change into its revisions and operations. A checked entry
 * names no member, so its key is tested and then dropped. The change page alone needs a step after
 * its table, because one of its fields can take its value from another.
 */
#include "shared/src/models/chat/chat_sync_records.h"

#include "shared/src/models/chat/agent_field_rules.h"

namespace tessarel {

namespace {

// Numbers only: anything else counts as 0.
constexpr auto kRevisionFields =
    recordFields(field("event", &ChatSyncRevisions::event, coercedNumber),
                 field("transcript", &ChatSyncRevisions::transcript, coercedNumber),
                 field("triggers", &ChatSyncRevisions::triggers, coercedNumber),
                 field("admissions", &ChatSyncRevisions::admissions, coercedNumber),
                 field("transcript_generation", &ChatSyncRevisions::transcriptGeneration, coercedNumber));

// To keep one of the checked keys, give the struct a member and turn the entry into a field, since
// checked has nowhere to store a value.
constexpr auto kTranscriptFields =
    recordFields(checked("revision", anyNumber), checked("generation", anyNumber),
                 field("messages", &ChatSyncTranscriptBootstrap::messages, objectEntries<AgentMessage>),
                 checked("older_cursor", text), checked("complete", flag));

constexpr auto kBootstrapFields =
    recordFields(field("protocol_version", &ChatSyncBootstrap::protocolVersion, truncatedInteger),
                 field("event_cursor", &ChatSyncBootstrap::eventCursor, text),
                 field("projection_revisions", &ChatSyncBootstrap::projectionRevisions, nested<ChatSyncRevisions>),
                 field("transcript", &ChatSyncBootstrap::transcript, nested<ChatSyncTranscriptBootstrap>));

constexpr auto kOperationFields =
    recordFields(checked("projection", text), checked("type", text), checked("entity_id", text));

// The operations are decoded one by one although the change has no member for them, so an
// operation whose "entity_id" is a number still fails the whole change.
constexpr auto kChangeFields = recordFields(
    checked("change_id", text), checked("mutation_id", text), checked("session_id", text),
    field("revisions", &ChatSyncChange::revisions, nested<ChatSyncRevisions>), checked("changed_projections", anyArray),
    checked("operations", objectEntries<ChatSyncOperation>), checked("created_at", text));

// Without "current_revisions" the current vector is the page's "projection_revisions" (fromJson copies it).
constexpr auto kChangePageFields = recordFields(
    field("changes", &ChatSyncChangePage::changes, objectEntries<ChatSyncChange>),
    field("projection_revisions", &ChatSyncChangePage::projectionRevisions, nested<ChatSyncRevisions>),
    field("current_revisions", &ChatSyncChangePage::currentRevisions, nested<ChatSyncRevisions>),
    field("next_cursor", &ChatSyncChangePage::nextCursor, text), field("has_more", &ChatSyncChangePage::hasMore, flag));

}  // namespace

ChatSyncRevisions ChatSyncRevisions::fromJson(const Json& object) {
  ChatSyncRevisions revisions;
  readFields<kRevisionFields>(revisions, object);
  return revisions;
}

ChatSyncTranscriptBootstrap ChatSyncTranscriptBootstrap::fromJson(const Json& object) {
  ChatSyncTranscriptBootstrap transcript;
  readFields<kTranscriptFields>(transcript, object);
  return transcript;
}

ChatSyncBootstrap ChatSyncBootstrap::fromJson(const Json& object) {
  ChatSyncBootstrap bootstrap;
  readFields<kBootstrapFields>(bootstrap, object);
  return bootstrap;
}

ChatSyncOperation ChatSyncOperation::fromJson(const Json& object) {
  ChatSyncOperation operation;
  readFields<kOperationFields>(operation, object);
  return operation;
}

ChatSyncChange ChatSyncChange::fromJson(const Json& object) {
  ChatSyncChange change;
  readFields<kChangeFields>(change, object);
  return change;
}

ChatSyncChangePage ChatSyncChangePage::fromJson(const Json& object) {
  ChatSyncChangePage page;
  readFields<kChangePageFields>(page, object);
  // Must follow readFields, which fills the vector copied here. With a "projection_revisions"
  // event of 7 and no "current_revisions", the current event becomes 7, where the default would
  // leave 0.
  if (!findValue(object, "current_revisions")) page.currentRevisions = page.projectionRevisions;
  return page;
}

// The base class is initialised before reason_, so the message is built from the text before it is
// moved into the member. The default reason gives "Chat sync reset required: cursor_gap".
ChatSyncResetRequiredException::ChatSyncResetRequiredException(std::string reason)
    : std::runtime_error("Chat sync reset required: " + reason), reason_(std::move(reason)) {}

}  // namespace tessarel
