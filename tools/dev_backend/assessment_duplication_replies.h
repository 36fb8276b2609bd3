#pragma once

#include "tests/support/fake_backend.h"
#include "tools/dev_backend/seed_routes.h"
#include "tools/dev_backend/seed_store.h"

namespace tessarel::devbackend {

// Copying an assessment, for signed-in requests only (401 otherwise):
//   POST /go-api/dgraph/duplicate-assessment/<user>/<assessment> {"copyLineItems": bool}
//        {"success": true, "assessment": the copy}: the record under a fresh uid, named "<name> (Copy)", dated now and
//        owned by the user alone, with copies of its line items when asked; 404 for an unknown user or assessment
// `store` must outlive `rest`'s routes.
void serveAssessmentDuplication(test::FakeBackend& rest, SeedStore& store, SeedRoutes::Authorizer signedIn);

}  // namespace tessarel::devbackend
