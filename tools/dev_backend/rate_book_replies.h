#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/json/json_reader.h"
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
//   GET    /go-api/file/rate-book-template          the template workbook below
//   POST   /go-api/file/rate-book-parser            multipart part "file": {"success": true, "num_products": n} once
//          the workbook's rows are stored as rates (read on the worker pool); {"success": false, "error"} for a file
//          that is no readable workbook or holds no rates
// An unknown id answers 404. `store` must outlive `rest`'s routes.
// The empty rate book template: one sheet "Rates" with the column names and an example row.
[[nodiscard]] std::vector<std::uint8_t> rateBookTemplateWorkbook();

// The rates of a workbook's first sheet: the first row names the columns (any case: Name, Brand, Category, Price,
// Unit, Country, Description, Specifications, Supplier), each later row with a name is one rate of those fields, a
// price only where its text is a decimal number, as shown under its number format ("$1,234.50", "(12.00)"). At most
// kMaxWorkbookRates rates. Throws std::runtime_error (and the reader's bound errors) for a file that is no workbook,
// has no Name column or too many rows. Pure; any thread.
inline constexpr std::size_t kMaxWorkbookRates = 5'000;
[[nodiscard]] std::vector<Json> ratesFromWorkbook(std::span<const std::uint8_t> bytes);
// The same read of a comma-separated text, as the rate book's export writes it (Name,Brand,...,Supplier).
[[nodiscard]] std::vector<Json> ratesFromCsv(std::span<const std::uint8_t> bytes);
// What the parser reads from an uploaded file: a text when its name ends in ".csv" (any case), else a workbook.
[[nodiscard]] std::vector<Json> ratesFromUpload(const std::string& fileName, std::span<const std::uint8_t> bytes);

void serveRateBook(test::FakeBackend& rest, SeedStore& store, SeedRoutes::Authorizer signedIn);

}  // namespace tessarel::devbackend
