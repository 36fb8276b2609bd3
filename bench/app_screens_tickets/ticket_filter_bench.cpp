// The tickets screen's work per keystroke: filtering 1,000 tickets by a search text over their names, assessment
// names and descriptions without the metadata block, against matching their names alone. The target is a 16 ms
// frame; the visible descriptions are kept per ticket, so only the first pass strips the blocks (measured apart).

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "app/screens/tickets/ticket_list_rules.h"
#include "shared/src/models/assessment.h"
#include "shared/src/models/line_item.h"
#include "shared/src/models/model_text.h"

namespace tessarel {
namespace {

const std::vector<std::shared_ptr<LineItem>>& thousandTickets() {
  static const std::vector<std::shared_ptr<LineItem>> list = [] {
    const char* severities[] = {"critical", "high", "medium", "low"};
    std::vector<std::shared_ptr<LineItem>> made;
    for (int i = 0; i < 1000; ++i) {
      auto ticket = std::make_shared<LineItem>("tk-" + std::to_string(i));
      ticket->name = "Photos fail to upload on site Wi-Fi, case " + std::to_string(i);
      ticket->lineItemType = i % 3 == 0 ? "TASK" : "BUG";
      std::string text;
      for (int line = 0; line < 6; ++line) text += "Uploading several photos at once stops at 60% on a slow link. ";
      ticket->description = text + "\n<!-- cadix-meta\n{\"severity\":\"" + severities[i % 4] +
                            "\",\"reproSteps\":[\"Open an assessment\",\"Pick five photos\",\"Tap Upload\"]," +
                            "\"expectedBehavior\":\"All upload\",\"actualBehavior\":\"It stops\"}\ncadix-meta -->";
      auto assessment = std::make_shared<Assessment>("asm-" + std::to_string(i % 40));
      assessment->name = "Storm damage — " + std::to_string(i % 40) + " Kurrajong St";
      ticket->relatedAssessment = assessment;
      made.push_back(std::move(ticket));
    }
    return made;
  }();
  return list;
}

// The floor: the search over the names alone.
void BM_MatchThousandTicketNames(benchmark::State& state) {
  const auto& tickets = thousandTickets();
  const std::string query = lowerCaseUnicode("Kurrajong");
  for (auto _ : state) {
    std::size_t hits = 0;
    for (const auto& ticket : tickets) hits += lowerCaseUnicode(*ticket->name).find(query) != std::string::npos;
    benchmark::DoNotOptimize(hits);
  }
}
BENCHMARK(BM_MatchThousandTicketNames)->Unit(benchmark::kMicrosecond);

// A keystroke once the texts are kept: a search that has to look at every text of every ticket.
void BM_FilterThousandTicketsOnAKeystroke(benchmark::State& state) {
  const auto& tickets = thousandTickets();
  TicketSearchTexts texts;
  (void)applyTicketFilters(tickets, TicketFilters{.search = "x"}, texts);
  for (auto _ : state) {
    benchmark::DoNotOptimize(applyTicketFilters(tickets, TicketFilters{.search = "zebra"}, texts));
  }
}
BENCHMARK(BM_FilterThousandTicketsOnAKeystroke)->Unit(benchmark::kMicrosecond);

// The first keystroke: every description stripped of its block and lowered once.
void BM_FirstKeystrokeOverThousandTickets(benchmark::State& state) {
  const auto& tickets = thousandTickets();
  for (auto _ : state) {
    TicketSearchTexts texts;
    benchmark::DoNotOptimize(applyTicketFilters(tickets, TicketFilters{.search = "zebra"}, texts));
  }
}
BENCHMARK(BM_FirstKeystrokeOverThousandTickets)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tessarel

BENCHMARK_MAIN();
