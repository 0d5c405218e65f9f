/*
 * Checks how a picked ROM path or file URL becomes a readable file, and which error text comes
 * back when it does not. The fixture writes a small ROM into a temporary directory for each test,
 * and the tests pass different spellings of its path, bad inputs and special files to the opener.
 * Successes are judged by the bytes read back through the returned descriptor, failures by their
 * messages. A last test covers the whitespace trimming by itself.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <utility>

#include "lib/rom_opener.hpp"
#include "support/fake_app.hpp"
#include "support/special_files.hpp"

namespace {

namespace fs = std::filesystem;
using tessarel::open_cross_platform_rom_reader;
using tessarel::testing_support::FakeApp;

class RomOpenerTest : public testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes that run at the same time out of each other's directory,
    // which TearDown deletes as a whole.
    dir_ = fs::temp_directory_path() / ("rom-opener-" + std::to_string(::getpid()));
    fs::create_directories(dir_);
    // Spaces and a non-ASCII letter in the name give the URL test something to percent-encode.
    rom_ = dir_ / "My Emerald é.gba";
    std::ofstream(rom_, std::ios::binary) << "ROMBYTES";
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::string read_all(const tessarel::shell::ReadOnlyFile& f) {
    // 64 bytes are ample for the 8 written by SetUp. A failed read gives an empty string, so the
    // comparison in the test fails instead of using a negative length.
    char buf[64];
    auto n = ::pread(f.fd(), buf, sizeof buf, 0);
    return std::string(buf, n > 0 ? static_cast<std::size_t>(n) : 0);
  }

  fs::path dir_;
  fs::path rom_;
  FakeApp app_{"/nonexistent"};
};

TEST_F(RomOpenerTest, OpensTrimmedPlainPath) {
  auto f = open_cross_platform_rom_reader(app_, "  " + rom_.string() + "\n\u3000");
  ASSERT_TRUE(f.has_value()) << f.error().display();
  EXPECT_EQ(read_all(*f), "ROMBYTES");
}

TEST_F(RomOpenerTest, OpensFileUrlWithEncodedAndRawCharacters) {
  // The first URL spells the space as %20 and é as its UTF-8 bytes C3 A9, the second leaves both
  // raw, and the third names localhost as host. All three must reach the same file.
  for (const std::string& url : {"file://" + dir_.string() + "/My%20Emerald%20%C3%A9.gba",
                                "file://" + rom_.string(), "file://localhost" + rom_.string()}) {
    auto f = open_cross_platform_rom_reader(app_, url);
    ASSERT_TRUE(f.has_value()) << url << ": " << f.error().display();
    EXPECT_EQ(read_all(*f), "ROMBYTES");
  }
}

struct FailureCase {
  std::string input;
  std::string message;
  bool prefix_only;
};

TEST_F(RomOpenerTest, FailuresCarryTheExactTexts) {
  const std::string not_found = "No such file or directory (os error 2)";
  const std::vector<FailureCase> cases = {
      {"", not_found, false},
      {" \t\n", not_found, false},
      {"FILE://" + rom_.string(), not_found, false},
      {"/definitely/missing.gba", not_found, false},
      {"content://com.android.providers/document/1",
       "SAF stream open failed: cannot use a URL to load files on desktop and iOS", false},
      {"file://remote-host/x.gba", "SAF stream open failed: invalid file URL", false},
      {"file://[bad/x.gba", "invalid SAF/file URI: ", true},
  };
  for (const auto& c : cases) {
    auto f = open_cross_platform_rom_reader(app_, c.input);
    ASSERT_FALSE(f.has_value()) << c.input;
    const auto* io = f.error().get_if<tessarel::error::Io>();
    ASSERT_NE(io, nullptr) << c.input;
    if (c.prefix_only) {
      EXPECT_TRUE(io->message.starts_with(c.message)) << c.input << " -> " << io->message;
    } else {
      EXPECT_EQ(io->message, c.message) << c.input;
    }
  }
}

TEST_F(RomOpenerTest, FifosSocketsAndDevicesAreRefusedAtOnceByKind) {
  const fs::path fifo = dir_ / "picked.gba";
  tessarel::testing_support::make_fifo(fifo);
  const fs::path socket = dir_ / "picked.nds";
  tessarel::testing_support::make_unix_socket(socket);
  const std::pair<std::string, std::string> cases[] = {
      {fifo.string(), "not a regular file: a FIFO"},
      {"file://" + fifo.string(), "SAF stream open failed: not a regular file: a FIFO"},
      {socket.string(), "not a regular file: a socket"},
      {"/dev/null", "not a regular file: a character device"},
  };
  for (const auto& [input, message] : cases) {
    SCOPED_TRACE(input);
    std::optional<tessarel::Result<tessarel::shell::ReadOnlyFile>> opened;
    // Opening a FIFO for reading normally blocks until a writer appears, so the call gets a time
    // limit. The optional stays empty if the call never returned a result, which the next
    // assertion catches.
    EXPECT_TRUE(tessarel::testing_support::finishes_within(
        [&] { opened = open_cross_platform_rom_reader(app_, input); }, std::chrono::seconds(5), fifo));
    ASSERT_TRUE(opened.has_value());
    ASSERT_FALSE(opened->has_value());
    EXPECT_EQ(opened->error(), tessarel::RomExtractorError::io(message));
  }
}

TEST(TrimUnicodeWhitespace, TrimsEveryWhiteSpaceKindButNotOtherBytes) {
  EXPECT_EQ(tessarel::trim_unicode_whitespace("\xC2\xA0\xE2\x80\x83 a b\r\n\xE3\x80\x80"), "a b");
  // The literal is split because a hex escape takes in every hex digit that follows: "\x8Ba" would
  // be read as one escape.
  EXPECT_EQ(tessarel::trim_unicode_whitespace("\xE2\x80\x8B" "a"), "\xE2\x80\x8B" "a");  // ZWSP is not white space
  EXPECT_EQ(tessarel::trim_unicode_whitespace("   "), "");
}

}  // namespace
