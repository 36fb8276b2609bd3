/*
 * Checks which scopes replace the remembered one: a new project does, while another section of the
 * same project or a finance page leaves it as it was.
 */
#include "hub/providers/cadix_scope_memory.h"

#include <gtest/gtest.h>

#include "platform/state/provider_container.h"

namespace cadix::cadix_scope_memory_test {
namespace {

TEST(CadixScopeMemoryTest, RemembersAChangeOfProjectButNotOfSectionAndNeverAFinanceScope) {
  tessarel::platform::ProviderContainer container;
  CadixScopeMemory& memory = container.notifier(cadixScopeMemoryProvider);
  EXPECT_FALSE(container.read(cadixScopeMemoryProvider));

  memory.remember(CadixScope::fromUri("/cadix/finance/pool"));
  EXPECT_FALSE(container.read(cadixScopeMemoryProvider));

  memory.remember(CadixScope::fromUri("/cadix/projects/p1/flow"));
  memory.remember(CadixScope::fromUri("/cadix/projects/p1/schedule"));
  EXPECT_EQ(container.read(cadixScopeMemoryProvider)->section.id, "flow");

  memory.remember(CadixScope::fromUri("/cadix/finance/cash"));
  EXPECT_EQ(container.read(cadixScopeMemoryProvider)->projectId, "p1");

  // A "-" in the project's place gives a scope without a project id. Going there from p1 counts as
  // a change of project, so p1 is replaced.
  memory.remember(CadixScope::fromUri("/cadix/projects/-/schedule"));
  ASSERT_TRUE(container.read(cadixScopeMemoryProvider));
  EXPECT_FALSE(container.read(cadixScopeMemoryProvider)->projectId);
}

}  // namespace
}  // namespace cadix::cadix_scope_memory_test
