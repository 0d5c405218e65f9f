/*
 * Checks SHA-1 digests computed from an open descriptor and from a caller-supplied read function.
 * The file tests write known content to a temporary directory or provoke a system error, then
 * compare the hex text or the error value. The streaming tests script what each read returns and
 * record the calls, which pins down the reading loop itself: buffer size, short reads, end of
 * stream and failure.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

#include "pipeline/sha1_digest.hpp"
#include "shell/read_only_file.hpp"
#include "support/temp_dir.hpp"

namespace {

using tessarel::Result;
using tessarel::RomExtractorError;
using tessarel::pipeline::sha1_hex_of_file;
using tessarel::pipeline::sha1_hex_streaming;
using tessarel::shell::ReadOnlyFile;
using tessarel::testing_support::TempDir;

ReadOnlyFile open_read_only(const std::filesystem::path& path) {
  return ReadOnlyFile(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
}

struct Vector {
  std::string name;
  std::string content;
  std::string sha1;
};

TEST(Sha1OfFile, MatchesReferenceDigestsAcrossBufferBoundaries) {
  const std::vector<Vector> vectors = {
      {"empty", "", "da39a3ee5e6b4b0d3255bfef95601890afd80709"},
      {"abc", "abc", "a9993e364706816aba3e25717850c26c9cd0d89d"},
      // 15 full reads and a partial one.
      {"million_a", std::string(1000000, 'a'), "34aa973cd4c4daa4f61eeb2bdbad27316534016f"},
  };
  TempDir dir;
  for (const auto& v : vectors) {
    const auto path = dir.path() / v.name;
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before it is opened for reading.
    std::ofstream(path, std::ios::binary) << v.content;
    auto file = open_read_only(path);
    ASSERT_TRUE(file.is_open());
    // Start away from 0: the digest seeks back to the beginning itself.
    ::lseek(file.fd(), 2, SEEK_SET);
    auto digest = sha1_hex_of_file(file.fd());
    ASSERT_TRUE(digest.has_value()) << v.name << ": " << digest.error().display();
    EXPECT_EQ(*digest, v.sha1) << v.name;
  }
}

TEST(Sha1OfFile, ReadFailureIsIoWithTheSystemText) {
  TempDir dir;
  // Linux lets a directory be opened read-only but refuses to read it, so the failure comes after
  // a successful open.
  auto directory = open_read_only(dir.path());
  ASSERT_TRUE(directory.is_open());
  EXPECT_EQ(sha1_hex_of_file(directory.fd()),
            std::unexpected(RomExtractorError::io("Is a directory (os error 21)")));
  EXPECT_EQ(sha1_hex_of_file(-1),
            std::unexpected(RomExtractorError::io("Bad file descriptor (os error 9)")));
}

TEST(Sha1Streaming, ReadsThroughOne64KiBBufferAndStopsAtTheFirstEmptyRead) {
  std::vector<std::size_t> offered;
  int calls = 0;
  auto digest = sha1_hex_streaming([&](std::span<std::uint8_t> buffer) -> Result<std::size_t> {
    offered.push_back(buffer.size());
    ++calls;
    if (calls == 1) {  // a short read is not the end
      buffer[0] = 'a';
      buffer[1] = 'b';
      return 2;
    }
    if (calls == 2) {
      buffer[0] = 'c';
      return 1;
    }
    if (calls == 3) return 0;
    buffer[0] = 'x';  // never asked for: the first empty read ends the stream
    return 1;
  });
  ASSERT_TRUE(digest.has_value());
  EXPECT_EQ(*digest, "a9993e364706816aba3e25717850c26c9cd0d89d");
  // The reads gave 2, 1 and 0 bytes, yet each offer is the full 65536-byte buffer; a fourth
  // element would mean reading went on past the empty read.
  EXPECT_EQ(offered, (std::vector<std::size_t>{0x10000, 0x10000, 0x10000}));
}

TEST(Sha1Streaming, ReadErrorEndsTheDigestUnchanged) {
  int calls = 0;
  auto digest = sha1_hex_streaming([&](std::span<std::uint8_t>) -> Result<std::size_t> {
    // Seven bytes are delivered first, so the error arrives mid-stream; two calls in total show
    // that it is not retried.
    if (++calls == 1) return 7;
    return tessarel::fail(RomExtractorError::io("device gone"));
  });
  EXPECT_EQ(digest, std::unexpected(RomExtractorError::io("device gone")));
  EXPECT_EQ(calls, 2);
}

}  // namespace
