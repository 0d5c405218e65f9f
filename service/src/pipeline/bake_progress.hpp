#pragma once

// The "rom-bake-progress" events of a bake, one builder per kind, in the order
// they can occur.

#include <cstdint>
#include <functional>

#include "pipeline/records.hpp"

namespace tessarel::pipeline {

// The progress sink of a bake: emits one event to the page, fire and forget.
using EmitBakeProgress = std::function<void(const BakeProgressPayload&)>;

namespace bake_progress {

// 4 %: the old lock is gone, FireRed is next.
BakeProgressPayload firered_started();
// 16 %: FireRed finished.
BakeProgressPayload firered_finished();
// 20 %: Emerald is next.
BakeProgressPayload emerald_started();
// 28 %: Emerald finished.
BakeProgressPayload emerald_finished();
// 28 + 32*s/n %: after Black/White battle species s of n.
BakeProgressPayload black_white_battle_species(std::uint64_t species, std::uint64_t count);
// 62 %: the battle metadata is written, the cries are next.
BakeProgressPayload black_white_cries_started(std::uint64_t count);
// 70 + 22*s/n %: after HeartGold/SoulSilver follower species s of n.
BakeProgressPayload heartgold_soulsilver_follower_species(std::uint64_t species,
                                                          std::uint64_t count);
// 95 %: HeartGold/SoulSilver finished, Platinum is next.
BakeProgressPayload platinum_started();
// 100 %: the lock manifest is in place.
BakeProgressPayload all_slots_finished();

// Whether the species loops report species s of n: every 50th and the last.
constexpr bool reports_species(std::uint64_t species, std::uint64_t count) {
  return species % 50 == 0 || species == count;
}

}  // namespace bake_progress
}  // namespace tessarel::pipeline
