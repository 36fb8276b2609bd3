#pragma once

#include "tests/support/fake_backend.h"
#include "tests/support/fake_object_store.h"
#include "tools/dev_backend/seed_routes.h"
#include "tools/dev_backend/seed_store.h"

namespace tessarel::devbackend {

// What the settings pages ask for, kept in memory for the backend's life per tenant (the one `store` acts for),
// signed-in requests only (401 otherwise):
//   GET /go-api/notifications/preferences   {"sources"}: seven kinds of notification with their labels,
//                                            descriptions and channels (one supports neither push nor e-mail)
//   PUT /go-api/notifications/preferences   {"preferences": [...]}: the flags given are stored; the whole list
//                                            (the second account's: no push, e-mail wherever it is offered)
//   GET /go-api/policies                    {"policies"}: the demo user's two policies, the first with a PDF and a
//                                            Word document; the second account's one
//   PATCH /go-api/policies/<id>             the name and description given
//   POST /go-api/policies/<id>/documents    {"bucket", "key", "contentType", "size", "fileHash"}: attached
//   DELETE /go-api/policies/<id>/documents/<document id>
void serveSettingsPages(test::FakeBackend& rest, SeedStore& store, SeedRoutes::Authorizer signedIn);
// The bytes of those two documents, in the seed's content bucket.
void storePolicyDocuments(test::FakeObjectStore& objects);

}  // namespace tessarel::devbackend
