/*
 * Checks the chain from a sender's name and address to an avatar: both become one seed, and the
 * initials and palette index are derived from that seed alone. A non-blank name wins over the
 * address.
 */
#include "shared/src/mailbox/widgets/sender_avatar.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>

namespace tessarel {
namespace {

TEST(SenderAvatarTest, InitialsAndColourComeFromTheSeed) {
  const struct {
    const char* name;
    const char* email;
    const char* initials;
    std::size_t palette;
  } cases[] = {
      {"Harbor Roofing", "", "HR", 11},
      {"  Harbor Roofing  ", "x@y.z", "HR", 11},
      {"Roofing", "", "R", 14},
      {"roofing", "", "R", 7},
      {"", "site.office@harbor.example", "SO", senderAvatarPaletteIndex("site.office@harbor.example")},
      {"accounts", "", "A", 0},
      {"", "", "?", 0},
      {"  ", " ", "?", 0},
      {"", "-._@", "-", senderAvatarPaletteIndex("-._@")},
      {"élan vital", "", "ÉV", senderAvatarPaletteIndex("élan vital")},
  };
  for (const auto& c : cases) {
    const std::string seed = senderAvatarSeed(c.name, c.email);
    EXPECT_EQ(senderAvatarInitials(seed), c.initials) << c.name << " / " << c.email;
    // "Roofing" and "roofing" share the initial R but get 14 and 7, so the index depends on letter
    // case. Rows that compute their expected index check only which seed was chosen.
    EXPECT_EQ(senderAvatarPaletteIndex(seed), c.palette) << c.name << " / " << c.email;
  }
}

TEST(SenderAvatarTest, ACharacterOutsideTheBasicPlaneIsKeptWhole) {
  EXPECT_EQ(senderAvatarInitials("\xF0\x9F\x8F\xA0 Depot"),
            "\xF0\x9F\x8F\xA0"
            "D");
}

}  // namespace
}  // namespace tessarel
