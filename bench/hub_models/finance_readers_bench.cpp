// A supplier-invoice list of 1,000 invoices, each with a supplier, a linked purchase order, dates and amounts, some
// sent as text.
//   BM_ParseInvoiceList: the reply text parsed into JSON alone (the baseline every reply pays).
//   BM_ReadInvoiceList: parsed and read into invoices through the tolerant readers (target: below 20 ms).

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "hub/models/cadix_finance_records.h"
#include "platform/json/json_reader.h"

namespace {

using tessarel::Json;

constexpr int kInvoices = 1000;

std::string invoiceListText() {
  Json list = Json::array();
  for (int i = 0; i < kInvoices; ++i) {
    const std::string n = std::to_string(i);
    list.push_back(
        {{"id", "inv-" + n},
         {"invoiceNumber", i % 5 == 0 ? "" : "INV-" + n},
         {"claimNumber", "C-" + n},
         {"invoiceType", i % 3 == 0 ? "SUPPLIER" : " PROGRESS_CLAIM "},
         {"status", i % 2 == 0 ? "APPROVED" : "  "},
         {"total", i % 2 == 0 ? Json(125000 + i) : Json(std::to_string(125000 + i))},
         {"amountPaid", 1250.5 * i},
         {"retentionAmount", "625"},
         {"supplier", {{"id", "ct-" + n}, {"businessName", "Supplier " + n}}},
         {"dueDate", "2025-03-20T00:00:00.000Z"},
         {"updatedAt", "2025-03-08T03:00:00.000+11:00"},
         {"purchaseOrder", Json::array({3, {{"id", "po-" + n}, {"reference", "PO-" + n}, {"amount", 99}}})}});
  }
  return list.dump();
}

void BM_ParseInvoiceList(benchmark::State& state) {
  const std::string text = invoiceListText();
  for (auto _ : state) {
    Json parsed = tessarel::parseJson(text);
    benchmark::DoNotOptimize(parsed);
  }
}

void BM_ReadInvoiceList(benchmark::State& state) {
  const std::string text = invoiceListText();
  for (auto _ : state) {
    const Json parsed = tessarel::parseJson(text);
    std::vector<cadix::CadixFinanceInvoice> invoices;
    invoices.reserve(parsed.size());
    for (const Json& element : parsed) invoices.push_back(cadix::CadixFinanceInvoice::fromJson(element));
    benchmark::DoNotOptimize(invoices.data());
  }
}

}  // namespace

BENCHMARK(BM_ParseInvoiceList)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadInvoiceList)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
