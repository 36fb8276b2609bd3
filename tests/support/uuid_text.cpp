/*
 * Checks the general form first, so that indexes 14 (version) and 19 (variant) lie inside the
 * text.
 */
#include "tests/support/uuid_text.h"

#include "shared/src/utils/random_uuid.h"

namespace tessarel::test {

bool isCanonicalUuidV4(std::string_view text) {
  if (!isCanonicalUuid(text)) return false;
  const char variant = text[19];
  return text[14] == '4' && (variant == '8' || variant == '9' || variant == 'a' || variant == 'b');
}

}  // namespace tessarel::test
