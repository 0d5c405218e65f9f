// SWAR decoding of arbitrary archives: every success is a well-formed WAV.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "codecs/audio/swar.hpp"
#include "codecs/bytes.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto wav = tessarel::codecs::audio::decode_swar_first_wave_to_wav({data, size});
  if (!wav) return 0;
  if (wav->size() < 44 || tessarel::codecs::le32(*wav, 40) != wav->size() - 44) std::abort();
  return 0;
}
