/*
 * Checks how a write whose answer got lost is settled, by a table of endings for sendOnce and a
 * few direct calls to holdsNew. sendOnce takes the running write and a landing that holds the
 * texts and a read; only after a timeout is the read used to find out whether the write took
 * effect. holdsNew is the kind of test such a read can use, looking for a matching record that was
 * not there before.
 */
#include "hub/providers/unconfirmed_write.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/http/transport_error.h"
#include "shared/src/api/write_outcome.h"
#include "shared/src/errors/api_error.h"
#include "tests/support/run_loop.h"

namespace cadix::unconfirmed_write_test {
namespace {

namespace platform = tessarel::platform;
using platform::Future;

// Has just what holdsNew needs: an id to compare with the earlier ones and a value for the
// predicate to match.
struct Row {
  std::string id;
  int amount = 0;
};

Future<void> failing(std::exception_ptr error) { return Future<void>::failed(std::move(error)); }

// What sendOnce ends with, as text: "done", "done: <found>", or "<error type>: <message>".
std::string outcomeOf(Future<std::optional<std::string>> sending) {
  try {
    const std::optional<std::string> found = tessarel::test::runUntilComplete(sending);
    // Keeps a plain success apart from one that was established by the read and carries a text to
    // show.
    return found ? "done: " + *found : "done";
  } catch (const tessarel::NotConfirmedError& error) {
    return "not confirmed: " + error.message();
  } catch (const tessarel::ApiError& error) {
    return "failed: " + error.message();
  }
}

TEST(UnconfirmedWriteTest, ALostAnswerIsReadForAndOnlyALostAnswer) {
  struct Case {
    const char* shows;
    std::exception_ptr failure;
    // What the read after it finds; none when it fails.
    std::optional<bool> found;
    std::string outcome;
    int reads;
  };
  // Shared by the three rows that differ only in what the read finds, so the read alone accounts
  // for their different outcomes.
  const std::exception_ptr lost = std::make_exception_ptr(platform::TimeoutError("late"));
  const Case cases[] = {
      {"an answer: done, nothing read", nullptr, true, "done", 0},
      {"a refusal: failed, nothing read", std::make_exception_ptr(tessarel::ApiError("Closed", "HTTP_409")), true,
       "failed: Closed", 0},
      {"a lost answer the read finds: done, saying so", lost, true,
       "done: The payment was not confirmed, but the project's payments show it: it went through.", 1},
      {"a lost answer the read does not find: not confirmed, offered again", lost, false,
       "not confirmed: The payment was not confirmed and the project's payments do not show it: it did not go "
       "through, so you can try again.",
       1},
      {"a lost answer whose read fails: not confirmed, to check first", lost, std::nullopt,
       "not confirmed: The payment was not confirmed and the project's payments could not be read: check them before "
       "you try again.",
       1},
  };
  for (const Case& c : cases) {
    int reads = 0;
    // The two texts are parts of the final message: "The payment was not confirmed" and "the
    // project's payments" become "... , but the project's payments show it: it went through." The
    // read counts its calls through a reference, so `reads` must outlive the sending.
    WriteLanding landing{"The payment was not confirmed", "the project's payments", [&reads, found = c.found] {
                           ++reads;
                           if (!found) {
                             return Future<bool>::failed(
                                 std::make_exception_ptr(tessarel::ServerError("down", 500)));
                           }
                           return Future<bool>::ready(*found);
                         }};
    // A null failure stands for a write that was answered. The first two rows let the read find
    // the record, yet expect zero reads: an answer, good or bad, settles the matter.
    Future<void> write = c.failure ? failing(c.failure) : Future<void>::ready();
    EXPECT_EQ(outcomeOf(sendOnce(std::move(write), std::move(landing))), c.outcome) << c.shows;
    EXPECT_EQ(reads, c.reads) << c.shows;
  }
}

// The earlier ids decide what is new: with {"a"} known, b of amount 7 counts, and with both known
// it does not.
TEST(UnconfirmedWriteTest, ACreateIsFoundOnlyAmongTheRecordsNewSinceItWasSent) {
  const std::vector<Row> after = {{"a", 5}, {"b", 7}};
  const auto sevens = [](const Row& row) { return row.amount == 7; };
  EXPECT_TRUE(holdsNew(after, std::set<std::string>{"a"}, sevens)) << "b is new and matches";
  EXPECT_FALSE(holdsNew(after, std::set<std::string>{"a", "b"}, sevens)) << "b was there before";
  // An empty set makes both rows new, so the result is false only because no amount is 9.
  EXPECT_FALSE(holdsNew(after, std::set<std::string>{}, [](const Row& row) { return row.amount == 9; }));
  // No set at all differs from an empty one: it means that the earlier ids are unknown, so novelty
  // cannot be checked and a match is enough.
  EXPECT_TRUE(holdsNew(after, std::nullopt, sevens)) << "without a list from before, any match";
}

}  // namespace
}  // namespace cadix::unconfirmed_write_test
