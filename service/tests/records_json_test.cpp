/*
 * Pins the JSON text of the pipeline records in both directions: what the writers put out, byte
 * for byte, and what the readers accept or refuse, usually with the exact message. Compact and
 * indented output are compared with literal text and then read back. Reader cases start from one
 * valid manifest, which manifest_text assembles from fragments, and replaced changes one spot in
 * it; expected_manifest holds the same data as a struct, so fragments and struct have to change
 * together. The last group gives already parsed JSON values to the command argument readers.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "pipeline/records.hpp"
#include "support/sample_records.hpp"

namespace {

using namespace tessarel::pipeline;
using tessarel::testing_support::sample_manifest;
using tessarel::testing_support::sample_slot_record;

// The tail of the message for an unknown slot, shared by the manifest and command cases. It
// follows slot order, so adding or renaming a slot means changing this text too.
const std::string kSlotNames =
    "`slot1_firered`, `slot2_emerald`, `slot3_black_white`, `slot4_heartgold_soulsilver`, "
    "`slot5_platinum`";

// ---- writers -------------------------------------------------------------

struct WriteCase {
  std::string name;
  // A callable, so the record is built and written while the test runs and a failure is reported
  // under that case's name.
  std::function<JsonWriteResult()> write;
  std::string expected;
};

class CompactWriterTest : public testing::TestWithParam<WriteCase> {};

TEST_P(CompactWriterTest, WritesExactBytes) {
  const auto& c = GetParam();
  const auto text = c.write();
  ASSERT_TRUE(text.has_value()) << text.error();
  // Comparing the whole string also fixes member order and the absence of white space, which a
  // comparison of parsed values would miss.
  EXPECT_EQ(*text, c.expected);
}

CacheLockManifest manifest_with_slots_5_1_3() {
  CacheLockManifest m;
  m.extractorVersion = 1;
  m.ready = true;
  // Stored as 5, 1, 3, so the order 1, 3, 5 expected in the text has to come from sorting and not
  // from insertion.
  m.slots[RomSlotId::slot5_platinum] = sample_slot_record(RomSlotId::slot5_platinum);
  m.slots[RomSlotId::slot1_firered] = sample_slot_record(RomSlotId::slot1_firered);
  m.slots[RomSlotId::slot3_black_white] = sample_slot_record(RomSlotId::slot3_black_white);
  // Values go in by position and differ from member to member, so two counts written under each
  // other's names would change the text.
  m.assetCounts = {1, 2, 3, 4, 5, 6, 7, 8};
  m.samplePreviewAssets = {"a", "b", "c", "d", "e", "f", "g", "h", "local-asset://localhost/i.wav"};
  return m;
}

// The raw strings are the expected bytes, so a backslash in them is a backslash in the output. A
// cache state without a lock still has the member, as null; a default lock is written in full,
// with {} for the slots, zero counts and empty URLs. In the last case 0xFF and 0xFE are not UTF-8,
// and each becomes its own U+FFFD, bytes EF BF BD, while the write succeeds.
INSTANTIATE_TEST_SUITE_P(
    Records, CompactWriterTest,
    testing::Values(
        WriteCase{"VerifiedSlotRecordEscapesOnlyWhatJsonNeeds",
                  [] {
                    // Revision and length sit at the top of 8 and 64 bits; 2^64 - 1 must come out
                    // digit for digit, which a detour through double would not give. In the
                    // fingerprint the quote, the backslash, the newline and 0x01 are escaped,
                    // while the slash, 0x7F and the non-ASCII letters pass unchanged.
                    VerifiedSlotRecord r{RomSlotId::slot2_emerald,        "BPEE",
                                         255,                             18446744073709551615ull,
                                         std::string(40, 'f'),            VerificationTier::verified_compatible,
                                         "a/b\"c\\d\n\x01\x7f é漢"};
                    return r.to_json_body();
                  },
                  R"({"slotId":"slot2_emerald","gameCode":"BPEE","revision":255,)"
                  R"("byteLength":18446744073709551615,"sha1Hex":"ffffffffffffffffffffffffffffffffffffffff",)"
                  R"("tier":"verified_compatible","anchorFingerprint":"a/b\"c\\d\n\u0001)"
                  "\x7f é漢\"}"},
        WriteCase{"ManifestWritesSlotsInSlotOrder",
                  [] { return manifest_with_slots_5_1_3().to_json_body(); },
                  R"({"extractorVersion":1,"ready":true,"slots":{)"
                  R"("slot1_firered":{"slotId":"slot1_firered","gameCode":"BPRE","revision":0,"byteLength":16777216,"sha1Hex":"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa","tier":"verified_exact","anchorFingerprint":"fp1"},)"
                  R"("slot3_black_white":{"slotId":"slot3_black_white","gameCode":"IRBO","revision":2,"byteLength":134217728,"sha1Hex":"cccccccccccccccccccccccccccccccccccccccc","tier":"verified_compatible","anchorFingerprint":"fp3"},)"
                  R"("slot5_platinum":{"slotId":"slot5_platinum","gameCode":"CPUE","revision":4,"byteLength":134217728,"sha1Hex":"eeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeee","tier":"verified_compatible","anchorFingerprint":"fp5"}},)"
                  R"("assetCounts":{"kantoTilesets":1,"kantoOverworldSprites":2,"kantoItemIcons":3,"hoennTilesets":4,"battleSpritesSpecies":5,"followerSpritesSpecies":6,"criesWavCount":7,"sinnohReserveIcons":8},)"
                  R"("samplePreviewAssets":{"kantoGeneralBottomUrl":"a","kantoGeneralTopUrl":"b","playerRedOverworldUrl":"c","pokeBallIconUrl":"d","pikachuBattleFrontUrl":"e","pikachuBattleShinyUrl":"f","pikachuFollowerNormalUrl":"g","pikachuFollowerShinyUrl":"h","pikachuCryWavUrl":"local-asset://localhost/i.wav"}})"},
        WriteCase{"CacheStateWithoutLock",
                  [] { return RomCacheState{1, "/data/rom-cache/v1", std::nullopt}.to_json_body(); },
                  R"({"cacheProtocolVersion":1,"cacheRootDir":"/data/rom-cache/v1","existingLock":null})"},
        WriteCase{"CacheStateWithLockAndEmptyMaps",
                  [] {
                    CacheLockManifest lock;
                    return RomCacheState{1, "C:\\数据\\v1", lock}.to_json_body();
                  },
                  R"({"cacheProtocolVersion":1,"cacheRootDir":"C:\\数据\\v1","existingLock":{"extractorVersion":0,"ready":false,"slots":{},)"
                  R"("assetCounts":{"kantoTilesets":0,"kantoOverworldSprites":0,"kantoItemIcons":0,"hoennTilesets":0,"battleSpritesSpecies":0,"followerSpritesSpecies":0,"criesWavCount":0,"sinnohReserveIcons":0},)"
                  R"("samplePreviewAssets":{"kantoGeneralBottomUrl":"","kantoGeneralTopUrl":"","playerRedOverworldUrl":"","pokeBallIconUrl":"","pikachuBattleFrontUrl":"","pikachuBattleShinyUrl":"","pikachuFollowerNormalUrl":"","pikachuFollowerShinyUrl":"","pikachuCryWavUrl":""}}})"},
        WriteCase{"InvalidUtf8IsReplacedNotFailed",
                  [] { return RomCacheState{1, "/d\xff\xfe/v1", std::nullopt}.to_json_body(); },
                  "{\"cacheProtocolVersion\":1,\"cacheRootDir\":\"/d\xEF\xBF\xBD\xEF\xBF\xBD/v1\","
                  "\"existingLock\":null}"}),
    [](const auto& info) { return info.param.name; });

TEST(ProgressEvent, CarriesNameAndCompactPayload) {
  // 50 of 493 units is about 10 percent, yet 62 is written: overallPercent is passed through as
  // given and not worked out from the units.
  const BakeProgressPayload payload{RomSlotId::slot4_heartgold_soulsilver, "正在解包 NARC", 50, 493, 62};
  const auto event = payload.serialize_event(kRomBakeProgressEvent);
  ASSERT_TRUE(event.has_value());
  // Compared as literal text, so a changed constant fails here. The payload is a JSON string of
  // its own and does not repeat the event name.
  EXPECT_EQ(event->event, "rom-bake-progress");
  EXPECT_EQ(event->payload,
            R"({"slotId":"slot4_heartgold_soulsilver","phase":"正在解包 NARC","completedUnits":50,)"
            R"("totalUnits":493,"overallPercent":62})");
}

TEST(PrettyManifest, IndentsTwoSpacesWithoutFinalNewline) {
  CacheLockManifest m = sample_manifest();
  // Two slots stay, enough to show the comma and the indentation between entries while the
  // expected text remains short.
  m.slots.erase(RomSlotId::slot2_emerald);
  m.slots.erase(RomSlotId::slot4_heartgold_soulsilver);
  m.slots.erase(RomSlotId::slot5_platinum);
  const auto text = m.to_pretty_json();
  ASSERT_TRUE(text.has_value());
  // The line breaks and spaces inside the raw string are part of the comparison, so reindenting it
  // breaks the test. It closes right after the last brace because the writer adds no newline
  // there.
  EXPECT_EQ(*text, R"({
  "extractorVersion": 1,
  "ready": true,
  "slots": {
    "slot1_firered": {
      "slotId": "slot1_firered",
      "gameCode": "BPRE",
      "revision": 0,
      "byteLength": 16777216,
      "sha1Hex": "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa",
      "tier": "verified_exact",
      "anchorFingerprint": "fp1"
    },
    "slot3_black_white": {
      "slotId": "slot3_black_white",
      "gameCode": "IRBO",
      "revision": 2,
      "byteLength": 134217728,
      "sha1Hex": "cccccccccccccccccccccccccccccccccccccccc",
      "tier": "verified_compatible",
      "anchorFingerprint": "fp3"
    }
  },
  "assetCounts": {
    "kantoTilesets": 42,
    "kantoOverworldSprites": 12,
    "kantoItemIcons": 30,
    "hoennTilesets": 1,
    "battleSpritesSpecies": 649,
    "followerSpritesSpecies": 493,
    "criesWavCount": 649,
    "sinnohReserveIcons": 3
  },
  "samplePreviewAssets": {
    "kantoGeneralBottomUrl": "local-asset://localhost/maps/kanto/general__pallet_town_bottom.webp",
    "kantoGeneralTopUrl": "local-asset://localhost/maps/kanto/general__pallet_town_top.webp",
    "playerRedOverworldUrl": "local-asset://localhost/sprites/overworld/kanto/player_red.webp",
    "pokeBallIconUrl": "local-asset://localhost/icons/items/poke_ball.webp",
    "pikachuBattleFrontUrl": "local-asset://localhost/sprites/battle/25_front.webp",
    "pikachuBattleShinyUrl": "local-asset://localhost/sprites/battle/25_front_shiny.webp",
    "pikachuFollowerNormalUrl": "local-asset://localhost/sprites/follower/25_normal.webp",
    "pikachuFollowerShinyUrl": "local-asset://localhost/sprites/follower/25_shiny.webp",
    "pikachuCryWavUrl": "local-asset://localhost/audio/cries/25.wav"
  }
})");
}

TEST(PrettyManifest, EmptySlotsStayOnTheMemberLine) {
  CacheLockManifest m = sample_manifest();
  m.slots.clear();
  const auto text = m.to_pretty_json();
  ASSERT_TRUE(text.has_value());
  // An empty map is written as {} with no line break between the braces. The neighbouring members
  // are part of the searched text, which fixes the indentation on both sides.
  EXPECT_NE(text->find("\n  \"ready\": true,\n  \"slots\": {},\n  \"assetCounts\": {\n"), std::string::npos)
      << *text;
}

TEST(ManifestRoundTrip, BothFormsReadBackUnchanged) {
  const CacheLockManifest m = sample_manifest();
  // Both texts go through one reader and must give a manifest equal to the one written, so white
  // space makes no difference and no compared member is lost on the way.
  for (const auto& text : {m.to_json_body(), m.to_pretty_json()}) {
    ASSERT_TRUE(text.has_value());
    const auto read = CacheLockManifest::deserialize(std::string_view(*text));
    ASSERT_TRUE(read.has_value()) << read.error();
    EXPECT_EQ(*read, m);
  }
}

// ---- lock manifest reader --------------------------------------------------

const std::string kRecord =
    R"({"slotId":"slot1_firered","gameCode":"BPRE","revision":0,"byteLength":16777216,)"
    R"("sha1Hex":"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa","tier":"verified_exact","anchorFingerprint":"fp1"})";
// The numbers here and the letters in kAssets differ from each other, so a value read into the
// wrong member is noticed.
const std::string kCounts =
    R"({"kantoTilesets":1,"kantoOverworldSprites":2,"kantoItemIcons":3,"hoennTilesets":4,)"
    R"("battleSpritesSpecies":5,"followerSpritesSpecies":6,"criesWavCount":7,"sinnohReserveIcons":8})";
const std::string kAssets =
    R"({"kantoGeneralBottomUrl":"a","kantoGeneralTopUrl":"b","playerRedOverworldUrl":"c",)"
    R"("pokeBallIconUrl":"d","pikachuBattleFrontUrl":"e","pikachuBattleShinyUrl":"f",)"
    R"("pikachuFollowerNormalUrl":"g","pikachuFollowerShinyUrl":"h","pikachuCryWavUrl":"i"})";

std::string replaced(std::string text, const std::string& from, const std::string& to) {
  const auto at = text.find(from);
  // Without the throw, a fragment that no longer occurs would leave the text unchanged, and the
  // case would run on the valid manifest. Only the first occurrence is replaced.
  if (at == std::string::npos) throw std::logic_error("fixture text not found: " + from);
  return text.replace(at, from.size(), to);
}

// The record is inserted as raw text, so a case can put another JSON form, such as an array or the
// number 7, in its place. Without an argument the result is the compact form that the reader has
// to accept.
std::string manifest_text(const std::string& record = kRecord) {
  return R"({"extractorVersion":1,"ready":true,"slots":{"slot1_firered":)" + record +
         R"(},"assetCounts":)" + kCounts + R"(,"samplePreviewAssets":)" + kAssets + "}";
}

CacheLockManifest expected_manifest() {
  CacheLockManifest m;
  m.extractorVersion = 1;
  m.ready = true;
  m.slots[RomSlotId::slot1_firered] = sample_slot_record(RomSlotId::slot1_firered);
  m.assetCounts = {1, 2, 3, 4, 5, 6, 7, 8};
  m.samplePreviewAssets = {"a", "b", "c", "d", "e", "f", "g", "h", "i"};
  return m;
}

struct ReadCase {
  std::string name;
  std::string text;
  std::string error;  // empty: reads as expected_manifest()
};

class ManifestReaderTest : public testing::TestWithParam<ReadCase> {};

TEST_P(ManifestReaderTest, ReadsOrRefusesWithExactText) {
  const auto& c = GetParam();
  const auto read = CacheLockManifest::deserialize(std::string_view(c.text));
  if (c.error.empty()) {
    ASSERT_TRUE(read.has_value()) << read.error();
    EXPECT_EQ(*read, expected_manifest());
  } else {
    ASSERT_FALSE(read.has_value());
    EXPECT_EQ(read.error(), c.error);
  }
}

// A depth of 2 gives "[[]]". The manifest object around the arrays adds a level: 126 arrays make
// 127 levels and are accepted, 127 make 128 and hit the recursion limit, although the member that
// holds them is unknown and skipped.
std::string nested_arrays(int depth) { return std::string(depth, '[') + std::string(depth, ']'); }

// A record may be an object or an array in member order; a slot or tier may be text or an object
// with that one key and null. Unknown members may repeat, known ones may not. 256 is past u8 and
// 4294967296, which is 2^32, past u32, while -0 counts as floating point and is a wrong type even
// for u64. The NUL cases give lengths 11 and 2 because a C string would end at the zero byte. The
// last case has two wrong members, and the one earlier in the text is reported.
INSTANTIATE_TEST_SUITE_P(
    LockManifest, ManifestReaderTest,
    testing::Values(
        ReadCase{"Canonical", manifest_text(), ""},
        ReadCase{"MembersInAnyOrderWithWhiteSpace",
                 " \t\n{ \"samplePreviewAssets\" :" + kAssets + ",\r\n\"assetCounts\":" + kCounts +
                     R"(, "slots" : {"slot1_firered":)" + kRecord +
                     R"(}, "ready": true, "extractorVersion": 1 } )",
                 ""},
        ReadCase{"UnknownMembersSkippedEvenRepeated",
                 replaced(manifest_text(), R"("ready":true,)",
                          R"("note":"x","ready":true,"note":{"deep":[1,{"a":null}]},)"),
                 ""},
        ReadCase{"ArrayForm",
                 R"([1,true,{"slot1_firered":)" + kRecord + "}," + kCounts + "," + kAssets + "]", ""},
        ReadCase{"RecordAsArrayAndEnumsAsSingleKeyObjects",
                 manifest_text(R"([{"slot1_firered":null},"BPRE",0,16777216,)"
                               R"("aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa",{"verified_exact":null},"fp1"])"),
                 ""},
        ReadCase{"TrailingWhiteSpace", manifest_text() + "\n  \t\r\n", ""},
        ReadCase{"NestingJustBelowTheLimit",
                 replaced(manifest_text(), R"("ready":true,)", R"("note":)" + nested_arrays(126) + R"(,"ready":true,)"),
                 ""},
        ReadCase{"RepeatedReady", replaced(manifest_text(), R"("ready":true,)", R"("ready":true,"ready":true,)"),
                 "duplicate field `ready`"},
        ReadCase{"MissingAssetCounts", replaced(manifest_text(), R"("assetCounts":)" + kCounts + ",", ""),
                 "missing field `assetCounts`"},
        ReadCase{"MissingRecordMember",
                 manifest_text(replaced(kRecord, R"(,"anchorFingerprint":"fp1")", "")),
                 "missing field `anchorFingerprint`"},
        ReadCase{"ShortArray", R"([1,true,{},)" + kCounts + "]",
                 "invalid length 4, expected struct CacheLockManifest with 5 elements"},
        ReadCase{"LongArray", R"([1,true,{},)" + kCounts + "," + kAssets + ",null]",
                 "invalid length 6, expected fewer elements in array"},
        ReadCase{"ShortCountsArray", replaced(manifest_text(), kCounts, "[1,2,3,4,5,6,7]"),
                 "invalid length 7, expected struct CacheAssetCounts with 8 elements"},
        ReadCase{"NotARecord", R"("manifest")",
                 "invalid type: string \"manifest\", expected struct CacheLockManifest"},
        ReadCase{"NullAssets", replaced(manifest_text(), kAssets, "null"),
                 "invalid type: null, expected struct SamplePreviewAssets"},
        ReadCase{"RecordIsNumber", manifest_text("7"),
                 "invalid type: integer `7`, expected struct VerifiedSlotRecord"},
        ReadCase{"SlotsIsArray", replaced(manifest_text(), R"({"slot1_firered":)" + kRecord + "}", "[]"),
                 "invalid type: sequence, expected a map"},
        ReadCase{"UnknownSlotKey", replaced(manifest_text(), R"("slot1_firered":{)", R"("slot6_crystal":{)"),
                 "unknown variant `slot6_crystal`, expected one of " + kSlotNames},
        ReadCase{"TierIsCaseSensitive", replaced(manifest_text(), "\"verified_exact\"", "\"Verified_Exact\""),
                 "unknown variant `Verified_Exact`, expected `verified_exact` or `verified_compatible`"},
        ReadCase{"RevisionTooLarge", replaced(manifest_text(), R"("revision":0)", R"("revision":256)"),
                 "invalid value: integer `256`, expected u8"},
        ReadCase{"RevisionNegative", replaced(manifest_text(), R"("revision":0)", R"("revision":-1)"),
                 "invalid value: integer `-1`, expected u8"},
        ReadCase{"RevisionFraction", replaced(manifest_text(), R"("revision":0)", R"("revision":1.0)"),
                 "invalid type: floating point `1.0`, expected u8"},
        ReadCase{"RevisionMinusZero", replaced(manifest_text(), R"("revision":0)", R"("revision":-0)"),
                 "invalid type: floating point `-0.0`, expected u8"},
        ReadCase{"CountMinusZero", replaced(manifest_text(), R"("criesWavCount":7)", R"("criesWavCount":-0)"),
                 "invalid type: floating point `-0.0`, expected u64"},
        ReadCase{"VersionPastU32",
                 replaced(manifest_text(), R"("extractorVersion":1)", R"("extractorVersion":4294967296)"),
                 "invalid value: integer `4294967296`, expected u32"},
        ReadCase{"ReadyAsText", replaced(manifest_text(), R"("ready":true)", R"("ready":"true")"),
                 "invalid type: string \"true\", expected a boolean"},
        ReadCase{"GameCodeAsNumber", replaced(manifest_text(), R"("gameCode":"BPRE")", R"("gameCode":5)"),
                 "invalid type: integer `5`, expected a string"},
        ReadCase{"TrailingCharacter", manifest_text() + "\n x", "trailing characters"},
        ReadCase{"SecondDocument", manifest_text() + manifest_text(), "trailing characters"},
        // The whole text is the document: a NUL byte does not end it.
        ReadCase{"NulAfterTheValue", manifest_text() + std::string("\0garbage{{{", 11), "trailing characters"},
        ReadCase{"NulAfterWhiteSpace", manifest_text() + std::string("\n\0", 2), "trailing characters"},
        ReadCase{"NestingAtTheLimit",
                 replaced(manifest_text(), R"("ready":true,)", R"("note":)" + nested_arrays(127) + R"(,"ready":true,)"),
                 "recursion limit exceeded"},
        ReadCase{"FirstFailureInDocumentOrderWins",
                 replaced(manifest_text(), R"("extractorVersion":1,"ready":true)",
                          R"("ready":1,"extractorVersion":-5)"),
                 "invalid type: integer `1`, expected a boolean"}),
    [](const auto& info) { return info.param.name; });

TEST(ManifestReader, SyntaxErrorsFail) {
  // Only the failure is checked here, not its text. The third input is cut inside the key "slots",
  // the fourth starts with a byte order mark, and the last has the byte 0xFF in a string: the
  // cache state writer replaces such bytes, but this reader refuses them.
  for (const std::string& text : {std::string(), std::string("{"), manifest_text().substr(0, 40),
                                 "\xEF\xBB\xBF" + manifest_text(), std::string("{\"ready\":tru}"),
                                 replaced(manifest_text(), "fp1", "f\xffp")}) {
    EXPECT_FALSE(CacheLockManifest::deserialize(std::string_view(text)).has_value()) << text;
  }
}

// ---- command argument readers ----------------------------------------------

struct SlotArgCase {
  std::string name;
  // A parsed value and not text, so these cases cover types and names but no syntax.
  nlohmann::json value;
  std::string error;  // empty: reads as slot2_emerald
};

class SlotIdArgTest : public testing::TestWithParam<SlotArgCase> {};

TEST_P(SlotIdArgTest, ReadsOrRefuses) {
  const auto& c = GetParam();
  const auto slot = RomSlotId::from_command_arg(c.value);
  if (c.error.empty()) {
    ASSERT_TRUE(slot.has_value()) << slot.error();
    EXPECT_EQ(*slot, RomSlotId::slot2_emerald);
  } else {
    ASSERT_FALSE(slot.has_value());
    EXPECT_EQ(slot.error(), c.error);
  }
}

// Names must match exactly, with no trimming and no change of case. The object form needs exactly
// one key with null under it; no key and two keys give the same message, and the value 1 is
// refused. Double braces around a key and a value make an object in nlohmann::json, so the array
// case names json::array.
INSTANTIATE_TEST_SUITE_P(
    SlotId, SlotIdArgTest,
    testing::Values(
        SlotArgCase{"Name", "slot2_emerald", ""},
        SlotArgCase{"SingleKeyObject", {{"slot2_emerald", nullptr}}, ""},
        SlotArgCase{"UpperCase", "SLOT2_EMERALD", "unknown variant `SLOT2_EMERALD`, expected one of " + kSlotNames},
        SlotArgCase{"TrailingBlank", "slot2_emerald ",
                    "unknown variant `slot2_emerald `, expected one of " + kSlotNames},
        SlotArgCase{"Number", 2, "invalid type: integer `2`, expected string or map"},
        SlotArgCase{"Null", nullptr, "invalid type: null, expected string or map"},
        SlotArgCase{"Array", nlohmann::json::array({"slot2_emerald"}),
                    "invalid type: sequence, expected string or map"},
        SlotArgCase{"ObjectWithValue", {{"slot2_emerald", 1}}, "invalid type: integer `1`, expected unit variant"},
        SlotArgCase{"ObjectWithUnknownKey", {{"slot9", nullptr}},
                    "unknown variant `slot9`, expected one of " + kSlotNames},
        SlotArgCase{"EmptyObject", nlohmann::json::object(), "invalid value: map, expected map with a single key"},
        SlotArgCase{"TwoKeyObject", {{"slot1_firered", nullptr}, {"slot2_emerald", nullptr}},
                    "invalid value: map, expected map with a single key"}),
    [](const auto& info) { return info.param.name; });

// A complete, valid set that mixes plain paths with URIs that have a scheme. Two refusal cases
// spoil one slot of it, so that slot is the cause of their message.
nlohmann::json five_slot_uris() {
  return {{"slot1_firered", "/roms/1.gba"},
          {"slot2_emerald", "file:///roms/2.gba"},
          {"slot3_black_white", "content://x/3"},
          {"slot4_heartgold_soulsilver", "/roms/4.nds"},
          {"slot5_platinum", "/roms/5.nds"}};
}

TEST(BakeRequestArg, ObjectAndOneElementArrayReadAlike) {
  const nlohmann::json uris = {{"slot2_emerald", "/b"}, {"slot1_firered", "/a"}};
  // A request with a single member may also come as an array holding just that member's value, and
  // both forms have to pass the same checks.
  for (const auto& value : {nlohmann::json{{"slotUris", uris}}, nlohmann::json::array({uris})}) {
    const auto request = BakeAllSlotsRequest::from_command_arg(value);
    ASSERT_TRUE(request.has_value()) << request.error();
    ASSERT_EQ(request->slotUris.size(), 2u);
    EXPECT_EQ(request->slotUris.begin()->first, RomSlotId::slot1_firered);
    EXPECT_EQ(request->slotUris.at(RomSlotId::slot2_emerald), "/b");
  }
}

TEST(BakeRequestArg, SlotUrisKeepSlotOrderWhateverTheTextOrder) {
  // Goes through parse_text because an nlohmann::json object sorts its keys by itself and would
  // lose the order e, b, a before the reader sees it. The slot map then has to bring it to a, b,
  // e.
  const auto node = json_read::parse_text(R"({"slotUris":{"slot5_platinum":"e","slot2_emerald":"b","slot1_firered":"a"}})");
  ASSERT_TRUE(node.has_value());
  const auto request = BakeAllSlotsRequest::deserialize(*node);
  ASSERT_TRUE(request.has_value()) << request.error();
  std::string order;
  for (const auto& [slot, uri] : request->slotUris) order += uri;
  EXPECT_EQ(order, "abe");
}

TEST(BakeRequestArg, RefusalsCarryTheReaderText) {
  auto with_bad_key = five_slot_uris();
  // Five valid slots do not make up for the unknown one: the request is refused as a whole and the
  // extra key is not skipped, unlike an unknown member of a manifest.
  with_bad_key["slot6_crystal"] = "/roms/6.gba";
  auto with_number = five_slot_uris();
  with_number["slot3_black_white"] = 3;
  // An empty array lacks the one member, and a second element is refused even though both are
  // valid sets, so the array form takes exactly one.
  const std::pair<nlohmann::json, std::string> cases[] = {
      {nlohmann::json::array(), "invalid length 0, expected struct BakeAllSlotsRequest with 1 element"},
      {nlohmann::json::array({five_slot_uris(), five_slot_uris()}),
       "invalid length 2, expected fewer elements in array"},
      {nlohmann::json::object(), "missing field `slotUris`"},
      {"slots", "invalid type: string \"slots\", expected struct BakeAllSlotsRequest"},
      {{{"slotUris", with_bad_key}}, "unknown variant `slot6_crystal`, expected one of " + kSlotNames},
      {{{"slotUris", with_number}}, "invalid type: integer `3`, expected a string"},
  };
  for (const auto& [value, error] : cases) {
    const auto request = BakeAllSlotsRequest::from_command_arg(value);
    ASSERT_FALSE(request.has_value()) << value.dump();
    EXPECT_EQ(request.error(), error);
  }
}

TEST(CommandArgDepth, DeepValuesFailWithoutRecursingFurther) {
  // The innermost value is a valid slot name, so only the 200 arrays around it are wrong. A single
  // array is refused as a sequence; here the depth is reported instead, so nesting is checked
  // before the type of the outer value is judged.
  nlohmann::json deep = "slot1_firered";
  for (int i = 0; i < 200; ++i) deep = nlohmann::json::array({deep});
  const auto slot = RomSlotId::from_command_arg(deep);
  ASSERT_FALSE(slot.has_value());
  EXPECT_EQ(slot.error(), "recursion limit exceeded");
}

}  // namespace
