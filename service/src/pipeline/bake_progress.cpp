/*
 * Builds the progress payloads of the bake, each with its slot, message, counts and overall
 * percentage. The percentages share one scale across all slots: fixed points at 4, 16, 20, 28, 62,
 * 95 and 100, with species ranges of 28 to 60 and 70 to 92 between them. Changing one number means
 * checking its neighbours, or the bar could run backwards.
 */
#include "pipeline/bake_progress.hpp"

#include <algorithm>
#include <string>

namespace tessarel::pipeline::bake_progress {
namespace {

// The cap comes before the narrowing to eight bits; otherwise 300 would wrap to 44.
BakeProgressPayload payload(RomSlotId slot, std::string phase, std::uint64_t completed,
                            std::uint64_t total, std::uint64_t percent) {
  return {slot, std::move(phase), completed, total,
          static_cast<std::uint8_t>(std::min<std::uint64_t>(percent, 100))};
}

// `base` + `span`*s/max(n, 1), in integer arithmetic.
std::uint64_t species_percent(std::uint64_t base, std::uint64_t span, std::uint64_t species,
                              std::uint64_t count) {
  // Multiplies before dividing, since `species / count` alone would be 0 until the end. For base
  // 28, span 32 and species 325 of 649 it gives 28 + 10400 / 649 = 44. A count of 0 divides by 1.
  return base + span * species / std::max<std::uint64_t>(count, 1);
}

// "(#{:03}/{})": the species padded to three digits, then the count.
std::string species_of_count(std::uint64_t species, std::uint64_t count) {
  std::string digits = std::to_string(species);
  // The size test also keeps the unsigned subtraction from wrapping: 7 of 649 becomes
  // "(#007/649)", and four digits pass unchanged.
  if (digits.size() < 3) digits.insert(0, 3 - digits.size(), '0');
  return "(#" + digits + "/" + std::to_string(count) + ")";
}

}  // namespace

BakeProgressPayload firered_started() {
  return payload(RomSlotId::slot1_firered, "校验火红卡带并烘焙关都黄金动线双层瓦片/NPC/道具图集", 0, 1, 4);
}

BakeProgressPayload firered_finished() {
  return payload(RomSlotId::slot1_firered, "关都 2D 地图瓦片与 NPC/道具烘焙完成", 1, 1, 16);
}

BakeProgressPayload emerald_started() {
  return payload(RomSlotId::slot2_emerald, "校验绿宝石卡带并预烘焙丰缘基础图块集", 0, 1, 20);
}

BakeProgressPayload emerald_finished() {
  return payload(RomSlotId::slot2_emerald, "绿宝石主图块集预烘焙完成", 1, 1, 28);
}

BakeProgressPayload black_white_battle_species(std::uint64_t species, std::uint64_t count) {
  return payload(RomSlotId::slot3_black_white,
                 "正在流式烘焙黑白战斗精灵 " + species_of_count(species, count), species, count,
                 species_percent(28, 32, species, count));
}

BakeProgressPayload black_white_cries_started(std::uint64_t count) {
  return payload(RomSlotId::slot3_black_white, "正在流式解码黑白 SDAT 宝可梦叫声音频 (.wav)", 0,
                 count, 62);
}

BakeProgressPayload heartgold_soulsilver_follower_species(std::uint64_t species,
                                                          std::uint64_t count) {
  return payload(RomSlotId::slot4_heartgold_soulsilver,
                 "正在流式烘焙心金魂银 4 方向跟随图 " + species_of_count(species, count),
                 species, count, species_percent(70, 22, species, count));
}

BakeProgressPayload platinum_started() {
  return payload(RomSlotId::slot5_platinum, "校验白金卡带并登记神奥预留资源锁", 0, 1, 95);
}

BakeProgressPayload all_slots_finished() {
  return payload(RomSlotId::slot5_platinum, "5 卡带全量 2D 资产烘焙完成，cache-lock.json 已锁定", 1,
                 1, 100);
}

}  // namespace tessarel::pipeline::bake_progress
