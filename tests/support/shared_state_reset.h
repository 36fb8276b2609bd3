#pragma once

// Process-wide state that a test can leave behind (a singleton's records, a cache, a registry): every reset
// registered here runs after each test, before the next one starts, so that no test sees what an earlier one left,
// in whatever order or however often the tests of a program run.

namespace tessarel::test {

using SharedStateReset = void (*)();

// Adds `reset` to the resets run after each test; registering one twice runs it once. Returns true, so that a
// header can register from the initialiser of an inline variable in every program that includes it.
bool resetAfterEachTest(SharedStateReset reset);

// Runs every registered reset, in the order they were registered (the test main calls it as each test ends).
void resetSharedState();

}  // namespace tessarel::test
