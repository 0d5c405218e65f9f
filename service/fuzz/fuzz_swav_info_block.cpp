// Wave info block decoding of arbitrary bytes: PCM8 gives one sample per data
// byte, PCM16 one per two, IMA-ADPCM 1 + 2 * (n - 4); the WAV matches.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "codecs/audio/swar.hpp"
#include "codecs/bytes.hpp"

using tessarel::codecs::le16;
using tessarel::codecs::le32;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const tessarel::codecs::ByteSpan block(data, size);
  const auto wav = tessarel::codecs::audio::decode_swav_info_block_to_wav(block);
  if (!wav) return 0;
  const std::uint64_t end =
      std::min<std::uint64_t>((std::uint64_t{le16(block, 6)} + le32(block, 8)) * 4 + 12, size);
  const std::uint64_t n = end - 12;
  std::uint64_t samples = 0;
  switch (block[0]) {
    case 0:
      samples = n;
      break;
    case 1:
      samples = n / 2;
      break;
    case 2:
      samples = 1 + 2 * (n - 4);
      break;
    default:
      std::abort();
  }
  if (wav->size() != 44 + 2 * samples) std::abort();
  return 0;
}
