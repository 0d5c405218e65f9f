/*
 * Pins the two outward forms of RomExtractorError, the display sentence and the JSON text, along
 * with its codes and its conversions from system and JSON library errors. A parameterized test
 * compares both forms of every variant character by character, so any change in wording, key order
 * or spacing shows up. The single tests cover what a table of strings cannot: the position in the
 * variant, the absent message member and text that is not valid UTF-8.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "error/rom_extractor_error.hpp"

namespace {

using tessarel::RomExtractorError;

// One error with its two exact renderings; the table below supplies the rows.
struct ErrorCase {
  RomExtractorError error;
  std::string display;
  std::string json;
};

class ErrorFormsTest : public testing::TestWithParam<ErrorCase> {};

TEST_P(ErrorFormsTest, DisplayAndJsonAreExact) {
  const auto& c = GetParam();
  EXPECT_EQ(c.error.display(), c.display);
  EXPECT_EQ(c.error.to_json_text(), c.json);
}

// The message member takes the shape of the variant's data: text, a number, an object with its
// keys in alphabetical order, or nothing at all. An empty text still produces the member. The
// largest 64-bit value must come out digit for digit, which rules out a detour through a signed or
// floating-point number.
INSTANTIATE_TEST_SUITE_P(
    AllVariants, ErrorFormsTest,
    testing::Values(
        ErrorCase{RomExtractorError::io(""), "I/O stream failure: ", R"({"code":"IO","message":""})"},
        ErrorCase{RomExtractorError::io("disk/full"), "I/O stream failure: disk/full",
                  R"({"code":"IO","message":"disk/full"})"},
        ErrorCase{RomExtractorError::stream_too_small(100),
                  "ROM stream too small (100 bytes) to contain a valid cartridge image",
                  R"({"code":"STREAM_TOO_SMALL","message":100})"},
        ErrorCase{RomExtractorError::stream_too_small(18446744073709551615ull),
                  "ROM stream too small (18446744073709551615 bytes) to contain a valid cartridge image",
                  R"({"code":"STREAM_TOO_SMALL","message":18446744073709551615})"},
        ErrorCase{RomExtractorError::invalid_game_code(),
                  "Unrecognized or non-ASCII 4-byte game code in header",
                  R"({"code":"INVALID_GAME_CODE"})"},
        ErrorCase{RomExtractorError::wrong_slot_game_code("slot2_emerald", "BPE", "BPRE"),
                  "槽位 slot2_emerald 卡带型号不匹配：需要 BPE，实际读取为 BPRE",
                  R"({"code":"WRONG_SLOT_GAME_CODE","message":{"actual_code":"BPRE","expected_prefixes":"BPE","slot_id":"slot2_emerald"}})"},
        ErrorCase{RomExtractorError::hack_rom_graphics_tampered("slot1_firered", "anchor differs"),
                  "槽位 slot1_firered 检测到民间魔改 Hack ROM（图形表锚点不匹配，已拒绝导入）：anchor differs",
                  R"({"code":"HACK_ROM_GRAPHICS_TAMPERED","message":{"reason":"anchor differs","slot_id":"slot1_firered"}})"},
        ErrorCase{RomExtractorError::corrupt_compression("bad token"),
                  "Corrupted LZ10/LZ11 compressed stream: bad token",
                  R"({"code":"CORRUPT_COMPRESSION","message":"bad token"})"},
        ErrorCase{RomExtractorError::corrupt_container("NARC", "missing GMIF chunk magic"),
                  "Corrupted binary container (NARC): missing GMIF chunk magic",
                  R"({"code":"CORRUPT_CONTAINER","message":{"container":"NARC","reason":"missing GMIF chunk magic"}})"},
        ErrorCase{RomExtractorError::webp_encode("size mismatch"), "WebP encoding error: size mismatch",
                  R"({"code":"WEBP_ENCODE","message":"size mismatch"})"},
        ErrorCase{RomExtractorError::path_traversal_blocked("local-asset://localhost/../x"),
                  "Forbidden cache path traversal attempt: local-asset://localhost/../x",
                  R"({"code":"PATH_TRAVERSAL_BLOCKED","message":"local-asset://localhost/../x"})"}));

TEST(ErrorModel, CodesFollowDeclarationOrder) {
  EXPECT_EQ(RomExtractorError::io("x").code(), "IO");
  EXPECT_EQ(RomExtractorError::path_traversal_blocked("x").code(), "PATH_TRAVERSAL_BLOCKED");
  // Positions count from zero, so 8 is the last of nine variants. Inserting one before it shifts
  // this number.
  EXPECT_EQ(RomExtractorError::path_traversal_blocked("x").value().index(), 8u);
}

TEST(ErrorModel, InvalidGameCodeHasNoMessageMember) {
  auto j = RomExtractorError::invalid_game_code().serialize();
  EXPECT_EQ(j.size(), 1u);
  EXPECT_FALSE(j.contains("message"));
}

TEST(ErrorModel, OsErrorCarriesSystemTextAndNumber) {
  auto e = RomExtractorError::from(std::make_error_code(std::errc::no_such_file_or_directory));
  // Must be fatal, because the next line dereferences the pointer.
  ASSERT_NE(e.get_if<tessarel::error::Io>(), nullptr);
  // The number in brackets is the system's error value, 2 for a missing file, and the wording
  // before it is the platform's own message.
  EXPECT_EQ(e.get_if<tessarel::error::Io>()->message, "No such file or directory (os error 2)");
}

TEST(ErrorModel, JsonWriterErrorBecomesIo) {
  try {
    (void)nlohmann::json(std::string("\xff")).dump();
    // Reached only if dump accepts the invalid byte; by default the library throws on text that is
    // not UTF-8.
    FAIL() << "expected a writer error";
  } catch (const nlohmann::json::exception& ex) {
    auto e = RomExtractorError::from_json_error(ex.what());
    EXPECT_EQ(e.code(), "IO");
    EXPECT_EQ(e.display(), std::string("I/O stream failure: ") + ex.what());
  }
}

TEST(ErrorModel, NonUtf8TextNeverBreaksTheJsonForm) {
  auto text = RomExtractorError::io("bad \xff byte").to_json_text();
  // The single bad byte becomes U+FFFD, three bytes in UTF-8, and the text around it is kept.
  // Unlike the plain dump in the previous test, to_json_text must not throw, so that an error
  // holding such bytes can still be reported.
  EXPECT_EQ(text, "{\"code\":\"IO\",\"message\":\"bad \xEF\xBF\xBD byte\"}");
}

}  // namespace
