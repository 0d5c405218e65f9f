import { type CharacterSummary, formatPlayTime, lookupLocalizedString } from "../../contract";
import { lookupMapDisplayName, offlineDexData } from "../../contract/gameData";

export interface CharacterCardProps {
  readonly character: CharacterSummary;
  readonly active: boolean;
  /** This card's entry runs. */
  readonly entering: boolean;
  /** Any entry runs. */
  readonly anyEntering: boolean;
  readonly onEnter: () => void;
  readonly onDelete: () => void;
}

function leadLine(character: CharacterSummary): string {
  const lead = character.leadPokemon;
  if (lead === null) return "队首：空队伍（前往大木研究所领取）";
  const name = lookupLocalizedString(offlineDexData, "species", lead.speciesId, "zh-Hans");
  return "队首：#" + lead.speciesId + " " + name + " Lv." + lead.level;
}

export function CharacterCard({ character, active, entering, anyEntering, onEnter, onDelete }: CharacterCardProps) {
  return (
    <article
      className="flex flex-col gap-2 rounded-xl border border-slate-700 bg-slate-900/80 p-3 text-sm"
      aria-label={"Slot " + character.slotIndex + " · " + character.name}
    >
      <div className="flex items-center justify-between gap-2">
        <h3 className="font-semibold">{"Slot " + character.slotIndex + " · " + character.name}</h3>
        <span className="rounded-full bg-slate-800 px-2 py-0.5 text-xs text-slate-300">
          {character.avatarPreset === "red_male" ? "赤红外观" : "叶子外观"}
        </span>
      </div>
      {active && (
        <p className="rounded-lg bg-amber-900/40 px-2 py-1 text-xs text-amber-200">
          该角色当前持有活跃会话租约（进入将原子存盘并顶下旧窗口）
        </p>
      )}
      <p className="text-slate-300">{"起始地区：关都（Kanto） · 宿敌：" + character.rivalName}</p>
      <p className="text-slate-300">
        {"位置：" + lookupMapDisplayName(character.mapId) + " (" + character.x + ", " + character.y + ")"}
      </p>
      <p className="text-slate-300">{"金币：¥" + character.gold + " · 时长：" + formatPlayTime(character.playTimeSeconds)}</p>
      <p className="text-slate-300">
        {"徽章：" +
          character.badgeCount +
          "/8 · 图鉴：已拥 " +
          character.pokedexCaughtCount +
          " / 已遇" +
          " " +
          character.pokedexSeenCount}
      </p>
      <p className="text-slate-300">{leadLine(character)}</p>
      <div className="mt-1 flex gap-2">
        <button
          type="button"
          disabled={anyEntering}
          className="flex-1 rounded-lg bg-emerald-600 px-3 py-1.5 font-medium text-white hover:bg-emerald-500 disabled:cursor-not-allowed disabled:opacity-60"
          onClick={onEnter}
        >
          {entering ? "正在定线进图…" : "进入关都大世界"}
        </button>
        <button
          type="button"
          disabled={active || anyEntering}
          className="rounded-lg border border-red-700 px-3 py-1.5 text-red-300 hover:bg-red-950/50 disabled:cursor-not-allowed disabled:opacity-50"
          onClick={onDelete}
        >
          删除
        </button>
      </div>
    </article>
  );
}
