/*
 * Checks how an asset URL becomes a canonical file path and a MIME type, or an error. The cases
 * follow the stages in order: a screen on the received text, URL parsing, scheme and host,
 * percent-decoding, checks on the decoded path, and finally resolution on disk with symbolic links
 * followed. Errors carry different texts depending on the stage, so comparing them also shows
 * where a request stopped. The fixture provides a filled cache with a secret file next to it, and
 * other tests build a linked or absent cache.
 */
#include "pipeline/local_asset_path.hpp"

#include <cerrno>
#include <string>

#include <gtest/gtest.h>

#include "support/asset_cache_dir.hpp"

namespace {

namespace fs = std::filesystem;
using tessarel::RomExtractorError;
using tessarel::pipeline::resolve_sandboxed_local_asset_path;
using tessarel::testing_support::AssetCacheDir;

using namespace std::string_literals;

// A cache with one file per MIME type, names that exercise the decoding, and a
// secret file beside the cache that no request may reach.
class LocalAssetPathTest : public testing::Test {
 protected:
  void SetUp() override {
    dir_.write_in_cache("maps/kanto/general__pallet_town_bottom.webp", "webp");
    dir_.write_in_cache("audio/cries/25.wav", "wav");
    dir_.write_in_cache("sprites/battle/oam-metadata.json", "{}");
    // The percent sign in this name checks that an incomplete escape is kept literally.
    dir_.write_in_cache("100%.bin", "percent");
    dir_.write_in_cache("a b|c.json", "space and bar");
    dir_.write_in_cache("caf\xC3\xA9.webp", "utf-8 name");
    // Decoding treats each byte as one Latin-1 character and stores it as UTF-8: C3 becomes C3 83
    // and A9 becomes C2 A9. Having both names on disk proves which one a request reaches, since
    // either would resolve.
    dir_.write_in_cache("caf\xC3\x83\xC2\xA9.webp", "latin-1 reading of the utf-8 bytes");
    dir_.write_in_root("outside/secret.txt", "SECRET");
  }

  // Resolved paths are canonical, so expectations need the same form. The temporary directory may
  // itself be reached through a link.
  [[nodiscard]] fs::path canonical_cache() const { return fs::canonical(dir_.cache()); }

  AssetCacheDir dir_;
};

// One accepted URL; several of them lead to the same file through different spellings.
struct Accepted {
  std::string uri;
  std::string relative;  // expected file inside the cache
  std::string mime_type;
};

TEST_F(LocalAssetPathTest, AcceptedFormsResolveToTheCacheFile) {
  const std::string kBottom = "maps/kanto/general__pallet_town_bottom.webp";
  const std::string kCry = "audio/cries/25.wav";
  const std::string kOam = "sprites/battle/oam-metadata.json";
  // Traces for the less obvious entries: %32%35 decodes to "25", %74 to "t", and port 00065535 is
  // the highest valid port with leading zeros. In "100%.bin" the percent sign is followed by ".b",
  // which is not a pair of hex digits, so it stays.
  const Accepted cases[] = {
      {"local-asset://localhost/" + kBottom, kBottom, "image/webp"},
      {"http://local-asset.localhost/" + kCry, kCry, "audio/wav"},
      {"https://local-asset.localhost/" + kCry, kCry, "audio/wav"},
      // The parser lower-cases scheme and host; ports do not matter.
      {"HTTPS://Local-Asset.LOCALHOST:443/" + kCry, kCry, "audio/wav"},
      {"http://local-asset.localhost:8080/" + kCry, kCry, "audio/wav"},
      {"http://local-asset.localhost:/" + kCry, kCry, "audio/wav"},
      {"local-asset://localhost:00065535/" + kCry, kCry, "audio/wav"},
      {"local-asset://user:pw@localhost/" + kCry, kCry, "audio/wav"},
      {"http://local-asset.localhos%74/" + kCry, kCry, "audio/wav"},
      // Special schemes read any run of slashes (or none) before the host.
      {"http:local-asset.localhost/" + kCry, kCry, "audio/wav"},
      // The host of a local-asset URL is not examined, nor is its absence.
      {"local-asset://any-host.example/" + kOam, kOam, "application/json"},
      {"LOCAL-ASSET://EVIL.COM/" + kOam, kOam, "application/json"},
      {"local-asset:" + kOam, kOam, "application/json"},
      {"local-asset:/" + kOam, kOam, "application/json"},
      // Query and fragment are ignored.
      {"local-asset://localhost/" + kCry + "?v=3&x=/etc/passwd#t=1", kCry, "audio/wav"},
      {"local-asset://localhost/" + kCry + "#frag?not-a-query", kCry, "audio/wav"},
      // Leading and repeated slashes and "." segments drop out.
      {"local-asset://localhost//audio//cries///25.wav", kCry, "audio/wav"},
      {"local-asset://localhost/./audio/./cries/25.wav", kCry, "audio/wav"},
      {"local-asset:////audio/cries/25.wav", kCry, "audio/wav"},
      // Percent-decoding, "/" included, with hex digits of either case.
      {"local-asset://localhost/audio%2Fcries%2f%32%35.wav", kCry, "audio/wav"},
      // A "%" without two hex digits stays as it is.
      {"local-asset://localhost/100%.bin", "100%.bin", "application/octet-stream"},
      {"local-asset://localhost/100%25.bin", "100%.bin", "application/octet-stream"},
      {"local-asset://localhost/a%20b|c.json", "a b|c.json", "application/json"},
      {"local-asset://localhost/a b%7Cc.json", "a b|c.json", "application/json"},
      // Percent-encoded bytes are Latin-1 characters: UTF-8 is not reassembled.
      {"local-asset://localhost/caf%C3%A9.webp", "caf\xC3\x83\xC2\xA9.webp", "image/webp"},
      {"local-asset://localhost/caf\xC3\xA9.webp", "caf\xC3\x83\xC2\xA9.webp", "image/webp"},
      // Surrounding white space and inner tabs and line breaks are dropped.
      {" \tlocal-asset://localhost/audio/cr\tie\ns/25.wav\r\n", kCry, "audio/wav"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.uri);
    auto resolved = resolve_sandboxed_local_asset_path(dir_.root(), c.uri);
    ASSERT_TRUE(resolved.has_value()) << resolved.error().display();
    // Comparing the path and not the file content makes sure that equivalent spellings end at one
    // and the same file.
    EXPECT_EQ(resolved->path, canonical_cache() / c.relative);
    EXPECT_EQ(resolved->mime_type, c.mime_type);
  }
}

TEST_F(LocalAssetPathTest, MimeTypeComesFromTheExactExtension) {
  // The match is case-sensitive and uses the last extension: "x.tar.wav" counts as wav and
  // "x.json.bak" as unknown. A name such as ".webp" is all stem and has no extension, so it falls
  // back to the default type.
  const std::pair<std::string, std::string> cases[] = {
      {"x.wav", "audio/wav"},
      {"x.webp", "image/webp"},
      {"x.json", "application/json"},
      {"x.WEBP", "application/octet-stream"},
      {"x.Json", "application/octet-stream"},
      {"x.json.bak", "application/octet-stream"},
      {"x.tar.wav", "audio/wav"},
      {"noextension", "application/octet-stream"},
      {".webp", "application/octet-stream"},
      {"x.", "application/octet-stream"},
  };
  for (const auto& [name, mime] : cases) {
    SCOPED_TRACE(name);
    dir_.write_in_cache("ext/" + name, "bytes");
    auto resolved = resolve_sandboxed_local_asset_path(dir_.root(), "local-asset://localhost/ext/" + name);
    ASSERT_TRUE(resolved.has_value()) << resolved.error().display();
    EXPECT_EQ(resolved->mime_type, mime);
  }
}

TEST_F(LocalAssetPathTest, MimeTypeOfANonUtf8ExtensionIsOctetStream) {
  // Percent-decoding never yields a lone 0xFF byte, so the file is reached through a link.
  const fs::path target = dir_.write_in_cache("bin/raw.\xFF", "bytes");
  // The link has a plain name and points to the file whose extension is the byte 0xFF. The type
  // lookup sees the target's name, so it must cope with an extension that is not valid UTF-8.
  fs::create_symlink(target, dir_.cache() / "bin" / "link");
  auto resolved = resolve_sandboxed_local_asset_path(dir_.root(), "local-asset://localhost/bin/link");
  ASSERT_TRUE(resolved.has_value()) << resolved.error().display();
  EXPECT_EQ(resolved->path, canonical_cache() / "bin/raw.\xFF");
  EXPECT_EQ(resolved->mime_type, "application/octet-stream");
}

// A refused URL together with the text its error must carry. That text is the received URL, the
// URL behind a prefix, or the decoded path, depending on the stage that refused it.
struct Refused {
  std::string uri;
  std::string message;  // the text PATH_TRAVERSAL_BLOCKED carries
};

TEST_F(LocalAssetPathTest, RefusesTraversalAndForeignUrls) {
  // Prefix used when the URL parses but its scheme or host is not accepted.
  const std::string kUnexpected = "unexpected scheme/host in ";
  // The s suffix keeps the embedded NUL and what follows it. Without it the string would end at
  // "25.wav" and name an existing file.
  const std::string kNul = "local-asset://localhost/audio/cries/25.wav\0.txt"s;
  // The screen runs on the raw text, so ".." is refused even in a query and a single %2E is
  // refused although a literal "." segment is accepted. Slashes in front of the path drop out
  // before decoding, so "//%2fetc/passwd" still decodes to the rooted "/etc/passwd". A "." is
  // refused at the start of a path without a slash, as in "local-asset:./audio", but not after a
  // host.
  const Refused cases[] = {
      // The screen on the received text, in any case and anywhere, query included.
      {"local-asset://localhost/../outside/secret.txt", "local-asset://localhost/../outside/secret.txt"},
      {"local-asset://localhost/%2e%2e/outside/secret.txt", "local-asset://localhost/%2e%2e/outside/secret.txt"},
      {"local-asset://localhost/%2E%2E/outside/secret.txt", "local-asset://localhost/%2E%2E/outside/secret.txt"},
      {"local-asset://localhost/.%2E/outside/secret.txt", "local-asset://localhost/.%2E/outside/secret.txt"},
      {"local-asset://localhost/audio/cries/25.wav?back=..", "local-asset://localhost/audio/cries/25.wav?back=.."},
      {"local-asset://localhost/maps%5Ckanto", "local-asset://localhost/maps%5Ckanto"},
      {"local-asset://localhost/maps%5ckanto", "local-asset://localhost/maps%5ckanto"},
      {"LOCAL-ASSET://LOCALHOST/%2E", "LOCAL-ASSET://LOCALHOST/%2E"},
      {"local-asset://localhost/maps\\kanto", "local-asset://localhost/maps\\kanto"},
      {"local-asset://localhost\\..\\outside", "local-asset://localhost\\..\\outside"},
      {"\\\\server\\share\\x.webp", "\\\\server\\share\\x.webp"},
      {kNul, kNul},
      // Not an absolute URL.
      {"", ""},
      {"audio/cries/25.wav", "audio/cries/25.wav"},
      {"/audio/cries/25.wav", "/audio/cries/25.wav"},
      {"1local-asset://localhost/x.wav", "1local-asset://localhost/x.wav"},
      {"local-asset://localhost:99999/audio/cries/25.wav", "local-asset://localhost:99999/audio/cries/25.wav"},
      {"local-asset://a<b/audio/cries/25.wav", "local-asset://a<b/audio/cries/25.wav"},
      {"http:///", "http:///"},
      // An authority the URL parser refuses: a port of anything but digits, a port
      // or user information without a host.
      {"http://local-asset.localhost:audio/cries/25.wav", "http://local-asset.localhost:audio/cries/25.wav"},
      {"local-asset://localhost:abc/audio/cries/25.wav", "local-asset://localhost:abc/audio/cries/25.wav"},
      {"local-asset://localhost:-1/audio/cries/25.wav", "local-asset://localhost:-1/audio/cries/25.wav"},
      {"local-asset://localhost:8080abc/audio/cries/25.wav", "local-asset://localhost:8080abc/audio/cries/25.wav"},
      {"local-asset://localhost:80:90/audio/cries/25.wav", "local-asset://localhost:80:90/audio/cries/25.wav"},
      {"local-asset://@/audio/cries/25.wav", "local-asset://@/audio/cries/25.wav"},
      {"local-asset://user:pw@/audio/cries/25.wav", "local-asset://user:pw@/audio/cries/25.wav"},
      {"local-asset://:80/audio/cries/25.wav", "local-asset://:80/audio/cries/25.wav"},
      {"local-asset://:/audio/cries/25.wav", "local-asset://:/audio/cries/25.wav"},
      // Scheme and host.
      {"http://localhost/audio/cries/25.wav", kUnexpected + "http://localhost/audio/cries/25.wav"},
      {"https://local-asset.localhost.evil.com/audio/cries/25.wav",
       kUnexpected + "https://local-asset.localhost.evil.com/audio/cries/25.wav"},
      {"https://evil.local-asset.localhost/audio/cries/25.wav",
       kUnexpected + "https://evil.local-asset.localhost/audio/cries/25.wav"},
      {"http://local-asset.localhost./audio/cries/25.wav",
       kUnexpected + "http://local-asset.localhost./audio/cries/25.wav"},
      {"ftp://local-asset.localhost/audio/cries/25.wav", kUnexpected + "ftp://local-asset.localhost/audio/cries/25.wav"},
      {"file:///etc/passwd", kUnexpected + "file:///etc/passwd"},
      {"local-assets://localhost/audio/cries/25.wav", kUnexpected + "local-assets://localhost/audio/cries/25.wav"},
      // Decoded path: NUL, a root, a leading ".".
      {"local-asset://localhost/audio/cries/25.wav%00.txt", "audio/cries/25.wav\0.txt"s},
      {"local-asset://localhost/%2Fetc/passwd", "/etc/passwd"},
      {"local-asset://localhost//%2fetc/passwd", "/etc/passwd"},
      {"local-asset:./audio/cries/25.wav", "./audio/cries/25.wav"},
  };
  for (const auto& c : cases) {
    // PrintToString escapes the text, so the NUL case and the empty string stay readable in a
    // failure report.
    SCOPED_TRACE(testing::PrintToString(c.uri));
    auto resolved = resolve_sandboxed_local_asset_path(dir_.root(), c.uri);
    ASSERT_FALSE(resolved.has_value()) << resolved->path;
    // The message is part of the comparison, so a request refused at a different stage than
    // intended fails here.
    EXPECT_EQ(resolved.error(), RomExtractorError::path_traversal_blocked(c.message));
  }
}

// Texts that get past the screen: each decodes once to ordinary names inside the
// cache that do not exist.
TEST_F(LocalAssetPathTest, HostileNamesStayInsideTheCache) {
  // %252e becomes the literal text "%2e" because decoding happens once. The overlong forms become
  // separate Latin-1 characters and never a dot, and "%u" is no valid escape and remains. Drive
  // letters are ordinary names here, and the extra slashes before "server" drop out.
  const std::string cases[] = {
      "local-asset://localhost/%252e%252e/outside/secret.txt",  // double encoding
      "local-asset://localhost/%252E%252E%252Foutside%252Fsecret.txt",
      "local-asset://localhost/%c0%ae%c0%ae/outside/secret.txt",  // overlong UTF-8 "."
      "local-asset://localhost/%e0%80%ae%e0%80%ae/outside/secret.txt",
      "local-asset://localhost/%u002e%u002e/outside/secret.txt",
      "local-asset://localhost/C:/Windows/win.ini",  // Windows drive
      "local-asset://localhost/C:%2FWindows%2Fwin.ini",
      "local-asset:////server/share/secret.txt",  // UNC-like
  };
  for (const auto& uri : cases) {
    SCOPED_TRACE(uri);
    auto resolved = resolve_sandboxed_local_asset_path(dir_.root(), uri);
    ASSERT_FALSE(resolved.has_value()) << resolved->path;
    // An I/O error and not a traversal error: these names were looked up inside the cache and did
    // not exist. Had one reached the secret file, the result would hold a path.
    EXPECT_EQ(resolved.error(), RomExtractorError::io("asset not found: No such file or directory (os error 2)"));
  }
}

TEST_F(LocalAssetPathTest, SymbolicLinksLeavingTheCacheAreRefused) {
  const fs::path secret = dir_.root() / "outside" / "secret.txt";
  fs::create_symlink(secret, dir_.cache() / "escape.webp");
  fs::create_symlink(dir_.root() / "outside", dir_.cache() / "maps" / "outside_dir");
  // Resolved from the directory holding the link: the three ".." steps lead from maps to v1, to
  // rom-cache and to the data root, next to which the outside directory is found.
  fs::create_symlink("../../../outside/secret.txt", dir_.cache() / "maps" / "relative.json");
  // Through this link any absolute path can be spelled below the cache, which the case below does
  // by appending the secret's full path.
  fs::create_symlink("/", dir_.cache() / "filesystem_root");
  // A sibling whose name extends the cache's: only a textual prefix of it.
  fs::create_symlink(dir_.write_in_root("rom-cache/v1-old/secret.txt", "SECRET"), dir_.cache() / "sibling.txt");
  // The expected message is the decoded path from the request. It does not reveal where the link
  // leads.
  const Refused cases[] = {
      {"local-asset://localhost/escape.webp", "escape.webp"},
      {"local-asset://localhost/maps/outside_dir/secret.txt", "maps/outside_dir/secret.txt"},
      {"local-asset://localhost/maps/relative.json", "maps/relative.json"},
      {"local-asset://localhost/filesystem_root" + secret.string(), "filesystem_root" + secret.string()},
      {"local-asset://localhost/sibling.txt", "sibling.txt"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.uri);
    auto resolved = resolve_sandboxed_local_asset_path(dir_.root(), c.uri);
    ASSERT_FALSE(resolved.has_value()) << resolved->path;
    EXPECT_EQ(resolved.error(), RomExtractorError::path_traversal_blocked(c.message));
  }
}

TEST_F(LocalAssetPathTest, LinksInsideTheCacheResolveToTheirTarget) {
  // The MIME type follows the canonical file, not the name in the URL.
  fs::create_symlink("kanto/general__pallet_town_bottom.webp", dir_.cache() / "maps" / "alias.json");
  auto resolved = resolve_sandboxed_local_asset_path(dir_.root(), "local-asset://localhost/maps/alias.json");
  ASSERT_TRUE(resolved.has_value()) << resolved.error().display();
  EXPECT_EQ(resolved->path, canonical_cache() / "maps/kanto/general__pallet_town_bottom.webp");
  EXPECT_EQ(resolved->mime_type, "image/webp");
}

TEST(LocalAssetPathCacheLink, ASymlinkedCacheDirectoryServesItsTarget) {
  AssetCacheDir dir;
  dir.write_in_root("elsewhere/v1/audio/cries/7.wav", "wav");
  const fs::path real = dir.root() / "elsewhere" / "v1";
  // Creates just the parent, since the link made next takes the place of the cache directory
  // itself and must not find one there.
  fs::create_directories(dir.root() / "rom-cache");
  fs::create_symlink(real, dir.cache());
  auto resolved = resolve_sandboxed_local_asset_path(dir.root(), "local-asset://localhost/audio/cries/7.wav");
  ASSERT_TRUE(resolved.has_value()) << resolved.error().display();
  // Containment is measured against the canonical cache root. If the unresolved root were used,
  // every file behind this link would seem to lie outside the cache.
  EXPECT_EQ(resolved->path, fs::canonical(real) / "audio/cries/7.wav");
}

TEST_F(LocalAssetPathTest, DirectoriesResolveAndAreLeftToTheReader) {
  // An empty path stands for the cache root, with or without the final slash. Resolution does not
  // check for a regular file, so whoever opens the path has to handle directories.
  const std::pair<std::string, fs::path> cases[] = {
      {"local-asset://localhost/", canonical_cache()},
      {"local-asset://localhost", canonical_cache()},
      {"http://local-asset.localhost", canonical_cache()},
      {"local-asset://localhost/maps", canonical_cache() / "maps"},
      {"local-asset://localhost/maps/.", canonical_cache() / "maps"},
  };
  for (const auto& [uri, path] : cases) {
    SCOPED_TRACE(uri);
    auto resolved = resolve_sandboxed_local_asset_path(dir_.root(), uri);
    ASSERT_TRUE(resolved.has_value()) << resolved.error().display();
    EXPECT_EQ(resolved->path, path);
    EXPECT_EQ(resolved->mime_type, "application/octet-stream");
  }
}

TEST_F(LocalAssetPathTest, MissingFilesAreIoErrors) {
  // A trailing slash or "." after a file asks for a directory, which yields ENOTDIR (20), whereas
  // a missing name yields ENOENT (2). This shows that the trailing part is kept and not trimmed
  // away, which would make the file resolve.
  const std::pair<std::string, std::string> cases[] = {
      {"local-asset://localhost/audio/cries/26.wav", "asset not found: No such file or directory (os error 2)"},
      {"local-asset://localhost/audio/cries/25.wav/", "asset not found: Not a directory (os error 20)"},
      {"local-asset://localhost/audio/cries/25.wav/.", "asset not found: Not a directory (os error 20)"},
  };
  for (const auto& [uri, message] : cases) {
    SCOPED_TRACE(uri);
    auto resolved = resolve_sandboxed_local_asset_path(dir_.root(), uri);
    ASSERT_FALSE(resolved.has_value());
    EXPECT_EQ(resolved.error(), RomExtractorError::io(message));
  }
}

TEST(LocalAssetPathNoCache, EveryWellFormedRequestFindsNoCacheRoot) {
  AssetCacheDir dir;
  // The root is missing before any asset can be, so even the URL with an empty path reports the
  // cache root and not the asset.
  for (const std::string uri : {"local-asset://localhost/maps/kanto/general__pallet_town_bottom.webp",
                                "http://local-asset.localhost/", "local-asset:"}) {
    SCOPED_TRACE(uri);
    auto resolved = resolve_sandboxed_local_asset_path(dir.root(), uri);
    ASSERT_FALSE(resolved.has_value());
    EXPECT_EQ(resolved.error(),
              RomExtractorError::io("rom-cache root unavailable: No such file or directory (os error 2)"));
  }
  // Refusals come first even without a cache.
  auto refused = resolve_sandboxed_local_asset_path(dir.root(), "http://evil/x.webp");
  ASSERT_FALSE(refused.has_value());
  EXPECT_EQ(refused.error().code(), "PATH_TRAVERSAL_BLOCKED");
}

TEST(LocalAssetPathErrors, ConstructorsCarryTheirTexts) {
  // The helpers add the number of the error code as "(os error 2)" after its message, and
  // display() puts the I/O prefix in front. An error_code built by hand gives fixed input without
  // touching the file system.
  const std::error_code missing(ENOENT, std::generic_category());
  EXPECT_EQ(tessarel::pipeline::path_traversal_blocked("a/../b"),
            RomExtractorError::path_traversal_blocked("a/../b"));
  EXPECT_EQ(tessarel::pipeline::cache_root_unavailable_error(missing).display(),
            "I/O stream failure: rom-cache root unavailable: No such file or directory (os error 2)");
  EXPECT_EQ(tessarel::pipeline::asset_not_found_error(missing).display(),
            "I/O stream failure: asset not found: No such file or directory (os error 2)");
}

}  // namespace
