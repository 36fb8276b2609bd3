/*
 * Pins down how a JSON description of the available releases becomes a decision about updating.
 * Parsing comes first: fromJson turns an object into a channel and drops URLs whose host is not
 * accepted, then evaluate weighs that channel against an installed version, a moment and a
 * platform. The tests climb in that order, from a single URL through one channel to the whole
 * feed. They share one host list and one fixed time, so no result depends on the machine's clock.
 */
#include "app/core/update_metadata.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace tessarel::update_metadata_test {
namespace {

// Hosts are matched as whole names: downloads.tessarel.com is expected to be dropped below
// although its parent domain is listed.
const UpdateUrlHosts kHosts{.trusted = {"tessarel.com", "api.tessarel.com", "api.test.tessarel.com"}};
// The availableAt cases sit on and one minute after this instant, so moving it changes their
// expected results.
const DateTime kNow = DateTime::utc(2026, 6, 1, 12);

// Uses EXPECT because ASSERT needs a function returning void. An object that does not parse is
// reported with its JSON, and the test goes on with a default channel.
UpdateChannelMetadata channelOf(const Json& object, const std::string& name = "direct") {
  std::optional<UpdateChannelMetadata> channel = UpdateChannelMetadata::fromJson(name, object, kHosts);
  EXPECT_TRUE(channel) << object.dump();
  return channel.value_or(UpdateChannelMetadata{});
}

TEST(UpdateMetadataTest, OnlyHttpsUrlsOnATrustedHostWithoutUserInformationAreKept) {
  // The result is compared with the input character by character: scheme and host match in any
  // case and a port is allowed, but the URL comes back as it was written, not normalised.
  for (const char* kept :
       {"https://tessarel.com/download", "HTTPS://Tessarel.com:8443/x?y=1", "https://api.test.tessarel.com/linux"}) {
    EXPECT_EQ(secureUrlOnHosts(kept, kHosts.trusted), kept) << kept;
  }
  // Covers a wrong scheme, an unlisted host, user information with and without a password, an
  // empty host, and a listed name that is merely the beginning of a longer host.
  for (const char* dropped :
       {"http://tessarel.com/download", "https://evil.example.com/download", "https://downloads.tessarel.com/x",
        "https://user@tessarel.com/download", "https://user:pw@tessarel.com/x", "https:///download", "not a url",
        "ftp://tessarel.com/x", "https://tessarel.com.evil.example/x"}) {
    EXPECT_EQ(secureUrlOnHosts(dropped, kHosts.trusted), std::nullopt) << dropped;
  }
}

TEST(UpdateMetadataTest, ADroppedDownloadUrlFallsBackWithoutASecondDestination) {
  for (const char* bad : {"https://evil.example.com/x", "http://tessarel.com/x", "https://me@tessarel.com/x"}) {
    // The bad address is lost while parsing, so evaluate sees only the fallback and promotes it to
    // the destination. The fallback is then cleared, or the same address would be offered twice.
    const UpdateChannelMetadata channel =
        channelOf({{"latestVersion", "1.5.0"}, {"downloadUrl", bad}, {"fallbackUrl", "https://tessarel.com/fallback"}});
    const UpdateDecision decision = channel.evaluate("1.4.0", kNow, UpdateTargetPlatform::linux);
    EXPECT_EQ(decision.requirement, UpdateRequirement::optional) << bad;
    EXPECT_EQ(decision.destinationUrl, "https://tessarel.com/fallback") << bad;
    EXPECT_EQ(decision.fallbackUrl, std::nullopt) << bad;
  }
  // The counterpart: with a usable download URL the fallback stays in its own field.
  const UpdateChannelMetadata both = channelOf({{"latestVersion", "1.5.0"},
                                                {"downloadUrl", "https://tessarel.com/direct"},
                                                {"fallbackUrl", "https://tessarel.com/fallback"}});
  EXPECT_EQ(both.evaluate("1.4.0", kNow, UpdateTargetPlatform::linux).fallbackUrl, "https://tessarel.com/fallback");
}

TEST(UpdateMetadataTest, TheDecisionFollowsTheMinimumThenTheLatestVersion) {
  struct Case {
    Json channel;
    std::string installed;
    UpdateRequirement requirement;
  };
  const std::string url = "https://tessarel.com/download";
  // The minimum is weighed first: 1.5.0 against an installed 1.4.0 gives required, whereas a
  // minimum of 1.3.0 is met and leaves the choice to the latest version, 1.6.0, which gives
  // optional. Three spellings of the minimum's key are accepted. For releaseAvailable, null counts
  // as absent, while false and the string "yes" both hold the release back. An availableAt equal
  // to kNow is already open, one minute later is not, and unreadable text such as "soon" is
  // ignored.
  const Case cases[] = {
      {{{"latestVersion", "1.4.0+12"}, {"downloadUrl", url}}, "1.4.0", UpdateRequirement::none},
      {{{"latestVersion", "1.4.1-beta.1"}, {"downloadUrl", url}}, "1.4.0", UpdateRequirement::optional},
      {{{"latestVersion", "1.4"}, {"downloadUrl", url}}, "1.4.0", UpdateRequirement::none},
      {{{"minimumVersion", "1.5.0"}, {"downloadUrl", url}}, "1.4.0", UpdateRequirement::required},
      {{{"minVersion", "1.5.0"}, {"downloadUrl", url}}, "1.4.0", UpdateRequirement::required},
      {{{"minimumSupportedVersion", " 1.5.0 "}, {"downloadUrl", url}}, "1.4.0", UpdateRequirement::required},
      {{{"minimumVersion", "1.3.0"}, {"latestVersion", "1.6.0"}, {"downloadUrl", url}},
       "1.4.0",
       UpdateRequirement::optional},
      {{{"latestVersion", "0.0.1"}, {"downloadUrl", url}}, "dev", UpdateRequirement::optional},
      {{{"latestVersion", "2.0.0"}, {"downloadUrl", url}, {"releaseAvailable", "yes"}},
       "1.4.0",
       UpdateRequirement::none},
      {{{"latestVersion", "2.0.0"}, {"downloadUrl", url}, {"releaseAvailable", nullptr}},
       "1.4.0",
       UpdateRequirement::optional},
      {{{"latestVersion", "2.0.0"}, {"downloadUrl", url}, {"releaseAvailable", false}},
       "1.4.0",
       UpdateRequirement::none},
      {{{"latestVersion", "2.0.0"}, {"downloadUrl", url}, {"availableAt", "2026-06-01T12:01:00Z"}},
       "1.4.0",
       UpdateRequirement::none},
      {{{"latestVersion", "2.0.0"}, {"downloadUrl", url}, {"availableAt", "2026-06-01T12:00:00Z"}},
       "1.4.0",
       UpdateRequirement::optional},
      {{{"latestVersion", "2.0.0"}, {"downloadUrl", url}, {"availableAt", "soon"}},
       "1.4.0",
       UpdateRequirement::optional},
      {{{"minimumVersion", "9.0.0"}}, "1.4.0", UpdateRequirement::none},
      {{{"distribution", "appstore"},
        {"minimumVersion", "9.0.0"},
        {"storeUrls", {{"macos", "https://apps.apple.com/app/x"}}}},
       "1.4.0",
       UpdateRequirement::none},
  };
  for (const Case& each : cases) {
    const UpdateDecision decision = channelOf(each.channel).evaluate(each.installed, kNow, UpdateTargetPlatform::linux);
    EXPECT_EQ(decision.requirement, each.requirement) << each.channel.dump() << " installed " << each.installed;
    // A notice and a destination come together or not at all. That is why a minimum of 9.0.0
    // without a URL, or with a store link for macOS alone, yields none on Linux.
    EXPECT_EQ(decision.destinationUrl.has_value(), each.requirement != UpdateRequirement::none) << each.channel.dump();
  }
}

TEST(UpdateMetadataTest, StoreDistributionsTakeOnlyTheirStoresHosts) {
  // The object names no distribution, so it is taken from the channel's name, here after trimming
  // and lowering its case.
  const UpdateChannelMetadata store =
      channelOf({{"storeUrl", "https://play.google.com/store/apps/x"},
                 {"storeUrls", {{"ios", "https://apps.apple.com/app/x"}, {"macos", "https://evil.example.com/x"}}}},
                " PlayStore ");
  EXPECT_EQ(store.distribution, UpdateDistribution::playstore);
  // storeUrls has no entry for Linux, so the general storeUrl answers.
  EXPECT_EQ(store.destinationUrlFor(UpdateTargetPlatform::linux), "https://play.google.com/store/apps/x");
  EXPECT_EQ(store.storeUrls.ios, "https://apps.apple.com/app/x");
  // A bad entry is dropped alone; the channel and its ios entry survive.
  EXPECT_EQ(store.storeUrls.macos, std::nullopt);
  // The application's own host is in kHosts, yet it does not pass for a store URL.
  EXPECT_EQ(channelOf({{"storeUrl", "https://tessarel.com/x"}}, "playstore").storeUrl, std::nullopt);
}

TEST(UpdateMetadataTest, TheFeedReadsChannelsFromTheChannelsMemberOrTheRoot) {
  const Json channel = {{"latestVersion", "2.0.0"}, {"message", "  "}, {"releaseNotes", " Notes "}};
  // Both layouts must give the same channel, so the same checks run on each.
  for (const Json& root : {Json{{"channels", {{"direct", channel}}}}, Json{{"direct", channel}}}) {
    const UpdateMetadataFeed feed = UpdateMetadataFeed::fromJson(root, kHosts);
    // Has to be an ASSERT: the lines below dereference the pointer.
    ASSERT_NE(feed.channel("direct"), nullptr) << root.dump();
    EXPECT_EQ(feed.channel("direct")->latestVersion, "2.0.0");
    EXPECT_EQ(feed.channel("direct")->message, std::nullopt) << "a text empty after trimming is absent";
    EXPECT_EQ(feed.channel("direct")->releaseNotes, "Notes");
  }
  // Only beta counts: it states its distribution. The name nightly is no distribution and its
  // object gives none, and direct holds a number.
  const UpdateMetadataFeed mixed = UpdateMetadataFeed::fromJson(
      {{"beta", {{"distribution", "direct"}}}, {"nightly", {{"latestVersion", "3"}}}, {"direct", 7}}, kHosts);
  ASSERT_EQ(mixed.channels().size(), 1u) << "no distribution, or no object: ignored";
  EXPECT_EQ(mixed.channels()[0].first, "beta");
}

}  // namespace
}  // namespace tessarel::update_metadata_test
