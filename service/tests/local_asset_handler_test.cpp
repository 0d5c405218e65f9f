/*
 * Drives the asset request handler with a fake application rooted in a temporary directory and
 * checks status, body and headers of the answers. A request is first resolved to a path in the
 * cache and then read, and the error texts tell which of the two stages failed. The fixture fills
 * the cache beforehand, while the last two tests set up their own application to cover an
 * unavailable data root and a cache that changes between requests.
 */
#include "lib/local_asset_handler.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "support/asset_cache_dir.hpp"
#include "support/fake_app.hpp"

namespace {

namespace fs = std::filesystem;
using tessarel::handle_local_asset_request;
using tessarel::shell::SchemeResponse;
using tessarel::testing_support::AssetCacheDir;
using tessarel::testing_support::FakeApp;

using namespace std::string_literals;
using Headers = std::vector<std::pair<std::string, std::string>>;

const std::string kBottom = "maps/kanto/general__pallet_town_bottom.webp";
// Binary content with NUL and high bytes, so a text-only read would show.
const std::string kWebpBytes = "RIFF\0\0\0\0WEBPVP8L\xFF\x00\x80"s;

// Sets nothing but the URI of the request; the other request fields keep their defaults.
SchemeResponse get(const FakeApp& app, std::string uri) {
  return handle_local_asset_request(app, {.uri = std::move(uri)});
}

class LocalAssetHandlerTest : public testing::Test {
 protected:
  void SetUp() override {
    dir_.write_in_cache(kBottom, kWebpBytes);
    dir_.write_in_cache("audio/cries/25.wav", "RIFFwav");
    dir_.write_in_cache("sprites/battle/oam-metadata.json", R"({"1":{}})");
    dir_.write_in_root("outside/secret.txt", "SECRET");
    // Both links sit inside the cache but lead out of it, one to a file and one to a directory.
    // The refusal cases request them by names that look harmless.
    fs::create_symlink(dir_.root() / "outside" / "secret.txt", dir_.cache() / "escape.webp");
    fs::create_symlink(dir_.root() / "outside", dir_.cache() / "outside_dir");
  }

  // Declared before app_, because members are initialized in this order and app_ takes its root
  // from dir_.
  AssetCacheDir dir_;
  FakeApp app_{dir_.root()};
};

TEST_F(LocalAssetHandlerTest, ServesTheFileWithExactlyThreeHeaders) {
  const std::pair<std::string, std::pair<std::string, std::string>> cases[] = {
      {"local-asset://localhost/" + kBottom, {kWebpBytes, "image/webp"}},
      {"http://local-asset.localhost/audio/cries/25.wav", {"RIFFwav", "audio/wav"}},
      {"https://local-asset.localhost/audio/cries/25.wav?x=1#y", {"RIFFwav", "audio/wav"}},
      {"local-asset://anything/sprites/battle/oam-metadata.json", {R"({"1":{}})", "application/json"}},
  };
  for (const auto& [uri, expected] : cases) {
    SCOPED_TRACE(uri);
    const SchemeResponse response = get(app_, uri);
    EXPECT_EQ(response.status, 200);
    EXPECT_EQ(response.body, expected.first);
    // Compares the complete list, so an additional header or a different order fails as well.
    EXPECT_EQ(response.headers, (Headers{{"Content-Type", expected.second},
                                         {"Access-Control-Allow-Origin", "*"},
                                         {"Cache-Control", "public, max-age=31536000, immutable"}}));
  }
}

struct ErrorCase {
  std::string uri;
  int status;
  std::string body;
};

TEST_F(LocalAssetHandlerTest, RefusalsAndMissesAnswerWithoutHeaders) {
  // Status 403 covers requests refused by the path rules. A 404 with "Asset unavailable" means
  // that nothing exists at the path, whereas "Asset not found" means the path resolved but is no
  // readable regular file, such as a directory. For example, %252e decodes once to the literal
  // name %2e, which is simply missing. The %2F case supplies the leading slash that
  // relative_path() removed, so it decodes to an absolute path.
  const ErrorCase cases[] = {
      {"local-asset://localhost/../outside/secret.txt", 403, "Forbidden path"},
      {"local-asset://localhost/%2E%2E/outside/secret.txt", 403, "Forbidden path"},
      {"local-asset://localhost/maps%5Ckanto", 403, "Forbidden path"},
      {"local-asset://localhost/" + kBottom + "%00", 403, "Forbidden path"},
      {"local-asset://localhost/%2F" + dir_.root().relative_path().string() + "/outside/secret.txt", 403,
       "Forbidden path"},
      {"http://localhost/" + kBottom, 403, "Forbidden path"},
      {"https://evil.example/" + kBottom, 403, "Forbidden path"},
      {"not a url", 403, "Forbidden path"},
      {"http://local-asset.localhost:audio/cries/25.wav", 403, "Forbidden path"},
      {"local-asset://@/audio/cries/25.wav", 403, "Forbidden path"},
      {"local-asset://localhost/escape.webp", 403, "Forbidden path"},
      {"local-asset://localhost/outside_dir/secret.txt", 403, "Forbidden path"},
      {"local-asset://localhost/%252e%252e/outside/secret.txt", 404, "Asset unavailable"},
      {"local-asset://localhost/audio/cries/26.wav", 404, "Asset unavailable"},
      {"local-asset://localhost/", 404, "Asset not found"},
      {"local-asset://localhost/maps", 404, "Asset not found"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.uri);
    const SchemeResponse response = get(app_, c.uri);
    EXPECT_EQ(response.status, c.status);
    EXPECT_EQ(response.body, c.body);
    EXPECT_TRUE(response.headers.empty());
  }
}

TEST_F(LocalAssetHandlerTest, NonRegularFilesAreNotFoundWithoutBlocking) {
  // A FIFO would block a plain open; it must answer at once.
  ASSERT_EQ(::mkfifo((dir_.cache() / "pipe.wav").c_str(), 0600), 0);
  // The FIFO has no writer, so reaching the assertions at all shows that the handler did not wait
  // for one.
  const SchemeResponse fifo = get(app_, "local-asset://localhost/pipe.wav");
  EXPECT_EQ(fifo.status, 404);
  EXPECT_EQ(fifo.body, "Asset not found");
}

TEST_F(LocalAssetHandlerTest, UnreadableFilesAreNotFound) {
  if (::geteuid() == 0) GTEST_SKIP() << "permissions do not apply to root";
  const fs::path locked = dir_.write_in_cache("locked.json", "{}");
  // Removing the file's permissions does not hinder resolving its path, so the failure arises on
  // opening and gives the reader's text.
  fs::permissions(locked, fs::perms::none);
  const SchemeResponse response = get(app_, "local-asset://localhost/locked.json");
  EXPECT_EQ(response.status, 404);
  EXPECT_EQ(response.body, "Asset not found");
  EXPECT_TRUE(response.headers.empty());
}

TEST(LocalAssetHandlerRoot, AnUnavailableDataRootAnswers500WithTheDisplayText) {
  FakeApp app("/unused");
  // Makes the fake fail to supply the data directory, so the request ends before the URI can lead
  // to any file.
  app.fail_path_service("no data home");
  const SchemeResponse response = get(app, "local-asset://localhost/" + kBottom);
  EXPECT_EQ(response.status, 500);
  EXPECT_EQ(response.body, "I/O stream failure: unable to resolve AppLocalData dir: no data home");
  EXPECT_TRUE(response.headers.empty());
}

TEST(LocalAssetHandlerState, EachRequestSeesTheCacheAsItIsNow) {
  AssetCacheDir dir;
  FakeApp app(dir.root());
  const std::string uri = "local-asset://localhost/" + kBottom;
  EXPECT_EQ(get(app, uri).body, "Asset unavailable");  // before any bake

  dir.write_in_cache(kBottom, "first");
  EXPECT_EQ(get(app, uri).body, "first");
  // Overwrites a file that was already served. An answer kept in memory would still say "first".
  dir.write_in_cache(kBottom, "second");
  EXPECT_EQ(get(app, uri).body, "second");

  // Removes the cache root as well, so resolution fails again just as it did before the first
  // write.
  fs::remove_all(dir.root() / "rom-cache");  // a clear
  const SchemeResponse cleared = get(app, uri);
  EXPECT_EQ(cleared.status, 404);
  EXPECT_EQ(cleared.body, "Asset unavailable");
}

}  // namespace
