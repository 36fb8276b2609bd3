#pragma once

#include "tests/support/fake_backend.h"
#include "tools/dev_backend/seed_routes.h"
#include "tools/dev_backend/seed_store.h"

namespace tessarel::devbackend {

// An assessment's todos, answered from the store's "todos" records (each with its "assessment"), for signed-in
// requests only (401 otherwise). Done is SUCCEEDED, APPROVED or CANCELLED; the signed-in user is the demo user.
//   GET  /go-api/assessments/<a>/todos?page=N&includeCompleted=B   twenty todos a page, open ones only unless B is
//        "true", ordered by "orderKey": {"todos", "page", "pageSize", "total" (of the filter), "allTotal",
//        "completedTotal", "remainingTotal", "hasMore", "includeCompleted"}
//   PUT  /go-api/assessments/<a>/todos/<t>/status        {"status"}: the todo as stored
//   POST /go-api/assessments/<a>/todos/<t>/messages      {"content"} (blank: 400): the todo with the message added
//   POST /go-api/assessments/<a>/todos/<t>/attachments   {"name", "bucket", "key", "contentType", "size",
//        "fileHash"}: 201 with a new file of the assessment, also listed on the todo
// Every assessment of the store has them, also one made while the backend runs (404 for an unknown assessment or a
// todo of another). The handler answers these paths under "/go-api/assessments/" and hands every other request to
// `passOn`. `store` must outlive the handler.
[[nodiscard]] test::FakeHandler todoRoutes(SeedStore& store, SeedRoutes::Authorizer signedIn, test::FakeHandler passOn);

}  // namespace tessarel::devbackend
