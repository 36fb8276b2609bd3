#pragma once

#include "tests/support/fake_backend.h"
#include "tools/dev_backend/seed_routes.h"
#include "tools/dev_backend/seed_store.h"

namespace tessarel::devbackend {

// The company's run prompts under "/go-api/custom-prompts", answered from the store's "customPrompts" records, for
// signed-in requests only (401 otherwise):
//   GET    /go-api/custom-prompts        {"customPrompts"}: every record, in store order
//   POST   /go-api/custom-prompts        201 with the stored prompt: {"name", "content"}, both not blank (else 400)
//   PUT    /go-api/custom-prompts/<id>   the stored prompt: sets "name" and "content" (blank: 400)
//   DELETE /go-api/custom-prompts/<id>   204
// The id is one percent-encoded segment; an unknown one answers 404. `store` must outlive `rest`'s routes.
void serveCustomPrompts(test::FakeBackend& rest, SeedStore& store, SeedRoutes::Authorizer signedIn);

}  // namespace tessarel::devbackend
