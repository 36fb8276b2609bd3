#pragma once

#include "tests/support/fake_backend.h"
#include "tools/dev_backend/seed_routes.h"
#include "tools/dev_backend/seed_store.h"

namespace tessarel::devbackend {

// The demo user's rate book under "/go-api/user-products", answered from the store's "userProducts" records, for
// signed-in requests only (401 otherwise).
//   GET    /go-api/user-products?offset&limit&sort_by&sort_dir[&q][&supplier]   {"products", "total"}: the page of
//          the rates whose name, brand, category or description holds q (any case), of supplier id S, or with none
//          for "none", sorted by the field (absent values last)
//   GET    /go-api/user-products/supplier-summary   {"total", "unattributed", "suppliers", "sources"}, computed
//   POST   /go-api/user-products                    201 {"id"}: a blank name is 400
//   PUT    /go-api/user-products/<id>               {"ok": true}: sets the given keys (null clears)
//   DELETE /go-api/user-products/<id>               {"ok": true}
//   DELETE /go-api/user-products {"all": true}      {"deleted": n}
// An unknown id answers 404. `store` must outlive `rest`'s routes.
void serveRateBook(test::FakeBackend& rest, SeedStore& store, SeedRoutes::Authorizer signedIn);

}  // namespace tessarel::devbackend
