#pragma once

#include <string>

#include "platform/json/json_reader.h"
#include "tools/dev_backend/report_workspace_replies.h"
#include "tools/dev_backend/seed_store.h"

namespace tessarel::devbackend {

// Answers the agent's question `id` of `collection` with the body {"answer": text} or {"answers": [options]} (the
// options joined by ", "): the record becomes "answered" and is given back as {"clarification": record}. Nothing
// found for an unknown id; a 400 for a body with neither, or for a question already answered.
ReportReply answerClarification(SeedStore& store, const std::string& collection, const std::string& id,
                                const Json& body);

}  // namespace tessarel::devbackend
