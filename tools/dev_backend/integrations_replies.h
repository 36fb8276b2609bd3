#pragma once

#include "tests/support/fake_backend.h"
#include "tools/dev_backend/seed_routes.h"
#include "tools/dev_backend/seed_store.h"

namespace tessarel::devbackend {

// The company's accounting and job-management integrations under "/go-api/integrations", answered from the store's
// "integrations" records (one per account, with its "integrationId"), for signed-in requests only (401 otherwise):
//   GET    /go-api/integrations                              {"integrations"}: one entry per integration id, in
//                                                            store order, configured and enabled when any account is
//   GET    /go-api/integrations/<id>/instances               {"instances"}: the configured accounts of the id
//   POST   /go-api/integrations/fergus/instances             201: a new Fergus account {"displayName", "auth"}
//   PUT    /go-api/integrations/fergus/instances/<iid>       the name and custom settings given
//   DELETE /go-api/integrations/fergus/instances/<iid>       the account goes
//   POST   /go-api/integrations/fergus/instances/<iid>/default  that account becomes the default
//   DELETE /go-api/integrations/<id>                         every account of the id is disabled
//   GET    /go-api/integrations/fergus/test                  {"success": true}
//   POST   /go-api/integrations/<id>[/instances/<iid>]/export/<assessment id>  an export answer with a URL, the
//                                                            system's ids and metadata
//   GET    /go-api/integrations/fergus/customers|sites|customers/<cid>/jobs  pages of "limit" from "offset" of 120
//                                                            customers, 40 sites and 3 jobs per customer,
//                                                            filtered by "search"
//   POST   /go-api/integrations/fergus/customers|sites|jobs  201 {"customer"|"site"|"job"}: the new record, listed
//                                                            first afterwards
//   GET    /go-api/integrations/xero/account-codes|tax-rates, quickbooks/items|tax-codes, myob/accounts|tax-codes
//   POST   /go-api/integrations/xero/contacts/search, quickbooks/customers/search, myob/customers/search {"query"}
// and the downloads of an assessment, GET /go-api/assessments/<id>/line-items-csv|line-items-xlsx|
// material-list-csv|material-list-xlsx, each with a "Content-Disposition" file name. `store` must outlive
// `rest`'s routes.
void serveIntegrations(test::FakeBackend& rest, SeedStore& store, SeedRoutes::Authorizer signedIn);

}  // namespace tessarel::devbackend
