/*
 * Checks the compiled table of known dump digests against its JSON configuration file, and checks
 * its shape and its lookup. Both the file comparison and the shape check walk all ROM slots
 * through one helper that copies a slot's digests into a vector.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "pipeline/known_dumps.hpp"

namespace {

using tessarel::pipeline::kAllRomSlots;
using tessarel::pipeline::kKnownDumpDigests;
using tessarel::pipeline::RomSlotId;

// Copies the digests into owned strings so they compare directly with the vector read from JSON.
std::vector<std::string> compiled(RomSlotId slot) {
  auto list = kKnownDumpDigests.of(slot);
  return {list.begin(), list.end()};
}

// A SHA-1 digest has 20 bytes, hence 40 hex digits.
bool is_lower_hex_sha1(const std::string& s) {
  return s.size() == 40 && s.find_first_not_of("0123456789abcdef") == std::string::npos;
}

// The configuration file that the web client's display copy comes from must
// say exactly what the service decides with.
TEST(KnownDumps, ConfigurationFileAgreesWithTheCompiledDigests) {
  std::ifstream in(std::string(TESSAREL_SOURCE_DIR) + "/config/known_digests.json");
  ASSERT_TRUE(in) << "config/known_digests.json not readable";
  const auto file = nlohmann::json::parse(in);
  ASSERT_TRUE(file.is_object());
  // Equal size plus the presence of every slot name below rules out extra keys.
  EXPECT_EQ(file.size(), kAllRomSlots.size());
  for (RomSlotId slot : kAllRomSlots) {
    ASSERT_TRUE(file.contains(slot.name())) << slot;
    // Vector equality makes the order of the digests count too.
    EXPECT_EQ(file.at(slot.name()).get<std::vector<std::string>>(), compiled(slot)) << slot;
  }
}

TEST(KnownDumps, EachSlotHasItsCountOfWellFormedDigests) {
  // Indexed by slot, so the order must follow the slot numbering.
  const std::vector<std::size_t> counts = {2, 1, 2, 3, 3};
  for (RomSlotId slot : kAllRomSlots) {
    const auto digests = compiled(slot);
    EXPECT_EQ(digests.size(), counts[slot]) << slot;
    for (const auto& d : digests) EXPECT_TRUE(is_lower_hex_sha1(d)) << slot << " " << d;
  }
}

TEST(KnownDumps, MembershipIsByWholeString) {
  const RomSlotId emerald = RomSlotId::slot2_emerald;
  EXPECT_TRUE(kKnownDumpDigests.contains(emerald, "f3ae088181bf583e55daf962a92bb46f4f1d07b7"));
  // Lookup is case-sensitive; the next check drops the last digit.
  EXPECT_FALSE(kKnownDumpDigests.contains(emerald, "F3AE088181BF583E55DAF962A92BB46F4F1D07B7"));
  EXPECT_FALSE(kKnownDumpDigests.contains(emerald, "f3ae088181bf583e55daf962a92bb46f4f1d07b"));
  // Another slot's digest does not count.
  EXPECT_FALSE(kKnownDumpDigests.contains(emerald, "41cb23d8dccc8ebd7c649cd8fbb58eeace6e2fdc"));
}

}  // namespace
