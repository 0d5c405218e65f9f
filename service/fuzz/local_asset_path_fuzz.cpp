// libFuzzer target for the "local-asset" resolver and handler. Invariant: every
// resolved path, and every 200 answer, is a file under the canonical cache
// directory; nothing outside the cache is ever read.
//
// Build and run (clang 16; the library is instrumented too; libstdc++ 12 offers
// <expected> only when __cpp_concepts says 202002, which clang 16 supports but
// does not announce):
//   CXX=clang++-16 cmake -S service -B build/fuzz -G Ninja -DTESSAREL_BUILD_FUZZ=ON \
//     -DTESSAREL_BUILD_SHELL=OFF -DTESSAREL_BUILD_TESTS=OFF \
//     "-DCMAKE_CXX_FLAGS=-U__cpp_concepts -D__cpp_concepts=202002L -fsanitize=fuzzer-no-link,address,undefined"
//   cmake --build build/fuzz
//   build/fuzz/local_asset_path_fuzz -dict=service/fuzz/local_asset_path.dict -max_total_time=20

#include <stdlib.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "lib/local_asset_handler.hpp"
#include "pipeline/cache_paths.hpp"
#include "pipeline/local_asset_path.hpp"

namespace {

namespace fs = std::filesystem;
using namespace tessarel;

constexpr std::string_view kSecret = "OUTSIDE-THE-CACHE";

class FixedRootApp final : public shell::AppHandle {
 public:
  explicit FixedRootApp(fs::path root) : root_(std::move(root)) {}
  std::expected<fs::path, std::string> app_local_data_dir() const override { return root_; }
  void emit_event(std::string_view, std::string) const override {}
  std::expected<shell::ReadOnlyFile, std::string> open_url_read_only(std::string_view) const override {
    return std::unexpected(std::string("unused"));
  }
  shell::AsyncRuntime& runtime() const override { std::abort(); }

 private:
  fs::path root_;
};

void write(const fs::path& path, std::string_view bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

// Short names, so that the fuzzer reaches them: plain files, links that stay
// inside, and links that leave the cache for a file, a directory or a sibling
// whose name extends the cache's.
struct Sandbox {
  fs::path root;
  fs::path cache;
  std::string cache_text;

  Sandbox() {
    std::string pattern = (fs::temp_directory_path() / "tessarel-fuzz-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    root = pattern;
    const fs::path v1 = pipeline::versioned_cache_dir(root);
    write(v1 / "a.webp", "webp");
    write(v1 / "d" / "b.json", "{}");
    write(v1 / "c.wav", "wav");
    write(root / "x" / "s", kSecret);
    write(root / "rom-cache" / "v1x" / "s", kSecret);
    fs::create_symlink(root / "x" / "s", v1 / "l");
    fs::create_symlink(root / "x", v1 / "o");
    fs::create_symlink("../v1x/s", v1 / "v");
    fs::create_symlink("/", v1 / "r");
    fs::create_symlink("../a.webp", v1 / "d" / "u");
    cache = fs::canonical(v1);
    cache_text = cache.string();
  }
  ~Sandbox() {
    std::error_code ec;
    fs::remove_all(root, ec);
  }

  [[nodiscard]] bool inside(const fs::path& path) const {
    const std::string text = path.string();
    return text == cache_text || (text.starts_with(cache_text) && text[cache_text.size()] == '/');
  }
};

const Sandbox& sandbox() {
  static const Sandbox instance;
  return instance;
}

[[noreturn]] void violation(const char* what, std::string_view uri) {
  std::fprintf(stderr, "invariant broken (%s) for URI of %zu bytes\n", what, uri.size());
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static constexpr std::string_view kPrefixes[] = {"", "local-asset://localhost/",
                                                   "http://local-asset.localhost/", "local-asset:"};
  if (size == 0) return 0;
  std::string uri(kPrefixes[data[0] % 4]);
  uri.append(reinterpret_cast<const char*>(data + 1), size - 1);

  const Sandbox& box = sandbox();
  auto resolved = pipeline::resolve_sandboxed_local_asset_path(box.root, uri);
  if (resolved) {
    if (!box.inside(resolved->path)) violation("resolved outside the cache", uri);
    std::error_code ec;
    if (fs::canonical(resolved->path, ec) != resolved->path) violation("path not canonical", uri);
    const std::string_view mime = resolved->mime_type;
    if (mime != "audio/wav" && mime != "image/webp" && mime != "application/json" &&
        mime != "application/octet-stream") {
      violation("unknown MIME type", uri);
    }
  }

  const FixedRootApp app(box.root);
  const shell::SchemeResponse response = handle_local_asset_request(app, {.uri = uri});
  if (response.status == 200 && response.body.find(kSecret) != std::string::npos) {
    violation("served a file from outside the cache", uri);
  }
  if (response.status == 200 && !resolved) violation("200 without a resolution", uri);
  return 0;
}
