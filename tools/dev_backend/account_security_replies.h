#pragma once

#include "tests/support/fake_backend.h"
#include "tools/dev_backend/seed_routes.h"
#include "tools/dev_backend/seed_store.h"

namespace tessarel::devbackend {

// The signed-in user's API keys and tool-server registrations, from the store's "apiKeys" and "mcpServers" records,
// for signed-in requests only (401 otherwise):
//   GET    /go-api/api-keys                     {"apiKeys"}: every key, newest last
//   POST   /go-api/api-keys                     201 {"key", "apiKey"}: a fresh key, answered this once; the store
//                                               keeps its first eight characters as the prefix only
//   DELETE /go-api/api-keys/<id>                the key turns "revoked"
//   GET    /go-api/account/mcp-servers?scope=   {"mcpServers"}: the servers of "user" or "company"
//   POST   /go-api/account/mcp-servers          201 {"mcpServer"}
//   PUT    /go-api/account/mcp-servers/<id>     the fields given; the secrets only with "updateSecrets"
//   DELETE /go-api/account/mcp-servers/<id>     204
//   POST   /go-api/account/mcp-servers/test     an https URL answers two tools, anything else "Connection refused"
// Secret values are write-only: they are kept beside the store, never in a record or a reply, which carry their
// names alone. `store` must outlive `rest`'s routes.
void serveAccountSecurity(test::FakeBackend& rest, SeedStore& store, SeedRoutes::Authorizer signedIn);

}  // namespace tessarel::devbackend
