/*
 * Checks the application context that the shell builds from the real config file and a list of
 * embedded files. Most tests read that config through config_text, pass it to
 * create_generated_context and compare the result with fixed values. Faulty text is made by
 * editing a copy in memory, so the file on disk is never touched. The command grant and the
 * version rule are tested directly, without a context.
 */
#include <gtest/gtest.h>

#include <brotli/encode.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "shell/context.hpp"

namespace {

namespace shell = tessarel::shell;

// A file that cannot be opened yields empty text here, so the problem first shows in whatever
// consumes the text.
std::string config_text() {
  std::ifstream in(TESSAREL_SOURCE_DIR "/config/app.json");
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

TEST(GeneratedContext, CarriesIdentityWindowAndPolicy) {
  auto ctx = shell::create_generated_context(config_text(), {});
  EXPECT_EQ(ctx.config.product_name, "tessarel");
  EXPECT_EQ(ctx.config.version, "0.1.0");
  EXPECT_EQ(ctx.config.identifier, "com.quenlowe.tessarel");
  ASSERT_EQ(ctx.config.windows.size(), 1u);
  EXPECT_EQ(ctx.config.windows[0].label, "main");
  EXPECT_EQ(ctx.config.windows[0].title, "tessarel");
  EXPECT_EQ(ctx.config.windows[0].width, 1280);
  EXPECT_EQ(ctx.config.windows[0].height, 720);
  EXPECT_EQ(ctx.config.csp.size(), 333u);
  EXPECT_EQ(ctx.config.csp,
            "default-src 'self' local-asset: http://local-asset.localhost; script-src 'self'; connect-src "
            "'self' local-asset: http://local-asset.localhost http: ws: https: wss:; img-src 'self' "
            "local-asset: http://local-asset.localhost data: blob:; media-src 'self' local-asset: "
            "http://local-asset.localhost blob:; style-src 'self' 'unsafe-inline'");
  EXPECT_EQ(ctx.config.bundle_icons,
            (std::vector<std::string>{"icons/32x32.png", "icons/128x128.png", "icons/128x128@2x.png",
                                      "icons/icon.icns", "icons/icon.ico"}));
  EXPECT_EQ(ctx.config.package_name, "tessarel-client");
  EXPECT_EQ(ctx.default_window_icon.size(), 4096u);
}

TEST(GeneratedContext, GrantHoldsOneHundredCommandsForMainOnly) {
  // The exact count means that granting or removing a command must be matched here. Reading files
  // is granted while writing and opening them are not, and a granted command is still refused for
  // another window label.
  auto grant = shell::main_window_grant();
  EXPECT_EQ(grant.commands.size(), 100u);
  EXPECT_TRUE(grant.allows("main", "dialog:open"));
  EXPECT_TRUE(grant.allows("main", "window:set_fullscreen"));
  EXPECT_TRUE(grant.allows("main", "event:listen"));
  EXPECT_TRUE(grant.allows("main", "fs:read"));
  EXPECT_FALSE(grant.allows("main", "fs:write"));
  EXPECT_FALSE(grant.allows("main", "fs:open"));
  EXPECT_FALSE(grant.allows("other", "dialog:open"));
}

TEST(GeneratedContext, BuildFaultsThrow) {
  auto cfg = config_text();
  auto bad_version = cfg;
  // The length 7 covers the five characters of the version and both quotes. If the config's
  // version changes, find returns npos and replace throws outside the expectation, failing the
  // test.
  bad_version.replace(bad_version.find("\"0.1.0\""), 7, "\"0.1\"");
  EXPECT_THROW(shell::create_generated_context(bad_version, {}), std::runtime_error);
  auto bad_url = cfg;
  bad_url.replace(bad_url.find("http://127.0.0.1:5173/"), 22, "not a url");
  EXPECT_THROW(shell::create_generated_context(bad_url, {}), std::runtime_error);
  EXPECT_ANY_THROW(shell::create_generated_context("{", {}));
}

TEST(GeneratedContext, EmbeddedFilesDecompressOnRead) {
  const std::string html = "<!doctype html><title>x</title>";
  std::string packed(BrotliEncoderMaxCompressedSize(html.size()), '\0');
  // In-out value: the buffer's capacity going in, the compressed length coming out, to which
  // packed is then cut.
  size_t n = packed.size();
  ASSERT_TRUE(BrotliEncoderCompress(5, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_TEXT, html.size(),
                                    reinterpret_cast<const uint8_t*>(html.data()), &n,
                                    reinterpret_cast<uint8_t*>(packed.data())));
  packed.resize(n);
  // The entries point into packed, so it must not be resized or destroyed while they are in use.
  // The second entry holds only the first 3 bytes of a valid stream: the context still builds, and
  // reading that path gives nullopt, just as an unknown path does.
  const shell::EmbeddedFile files[] = {
      {"/index.html", {reinterpret_cast<const unsigned char*>(packed.data()), packed.size()}, html.size()},
      {"/broken.js", {reinterpret_cast<const unsigned char*>(packed.data()), 3}, html.size()}};
  auto ctx = shell::create_generated_context(config_text(), files);
  EXPECT_EQ(ctx.read_file("/index.html"), html);
  EXPECT_EQ(ctx.read_file("/missing.html"), std::nullopt);
  EXPECT_EQ(ctx.read_file("/broken.js"), std::nullopt);
}

TEST(GeneratedContext, SemanticVersionRule) {
  for (auto ok : {"0.1.0", "1.2.3-beta.1", "10.0.0+build.5"}) EXPECT_TRUE(shell::is_semantic_version(ok)) << ok;
  // In order: a missing third number, a leading zero, an empty pre-release part, a prefix letter
  // and empty text.
  for (auto bad : {"0.1", "01.0.0", "1.0.0-", "v1.0.0", ""}) EXPECT_FALSE(shell::is_semantic_version(bad)) << bad;
}

}  // namespace

namespace {

TEST(GeneratedContext, BundleIconsAreSuppliedWithTheBuild) {
  auto ctx = tessarel::shell::create_generated_context(config_text(), {});
  for (const auto& icon : ctx.config.bundle_icons) {
    EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::path(TESSAREL_SOURCE_DIR) / icon)) << icon;
  }
}

}  // namespace
