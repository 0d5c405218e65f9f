// The wizard's view while a lock manifest is held: the cache summary, the
// self-test of sprites and cries, and the sample maps.
import type { CacheLockManifest } from "../../bridge";
import { offlineDexData } from "../../contract/gameData";
import { lookupLocalizedString } from "../../contract/localizedStrings";
import { hasFollowerSprite } from "../../map";
import { PixelImage } from "../common";
import { readSelfTestSpecies, selfTestMaxSpecies, selfTestMinSpecies } from "./romImportState";
import type { RomImportWizardController } from "./useRomImportWizard";

export type RomCacheReadyViewProps = Pick<
  RomImportWizardController,
  "state" | "onClearCache" | "onPlayCry" | "onSelfTestSpeciesTextChange" | "onSelfTestShinyChange"
> & { lockManifest: CacheLockManifest };

export const followerFallbackText =
  "#494～#649 合众世代在原版心金无地面跟随图，已触发优雅降级（仅渲染 HUD 队首图标）";

const panelClass = "flex flex-col gap-3 rounded-xl border border-slate-700 bg-slate-800/70 p-4";
const buttonClass = "rounded-lg px-4 py-2 text-sm font-medium text-white";

function LabelledImage({ label, path, alt, imageClass }: { label: string; path: string; alt: string; imageClass: string }) {
  return (
    <figure className="flex flex-col items-center gap-2">
      <div className="flex min-h-24 items-center justify-center rounded-lg bg-slate-900/80 p-2">
        <PixelImage path={path} alt={alt} className={imageClass} />
      </div>
      <figcaption className="text-xs text-slate-400">{label}</figcaption>
    </figure>
  );
}

function SummaryPanel({ lockManifest, cacheRootText, onClearCache }: {
  lockManifest: CacheLockManifest;
  cacheRootText: string;
  onClearCache(): void;
}) {
  const counts = lockManifest.assetCounts;
  return (
    <section className={panelClass}>
      <h3 className="text-base font-semibold text-emerald-300">
        {"5 卡带 2D 视觉与叫声缓存已就绪（协议 v" + lockManifest.extractorVersion + " · " + cacheRootText + "）"}
      </h3>
      <p className="text-sm text-slate-300">
        {"关都双层图块集：" + counts.kantoTilesets + " 组 · 关都 NPC：" + counts.kantoOverworldSprites +
          " 套 · 道具图标：" + counts.kantoItemIcons + " 个 · 黑白战斗精灵：" + counts.battleSpritesSpecies +
          " 只 · 心金跟随行走图：" + counts.followerSpritesSpecies + " 只 · 叫声音频：" + counts.criesWavCount + " 条"}
      </p>
      <div>
        <button type="button" onClick={onClearCache} className={buttonClass + " bg-red-700 hover:bg-red-600"}>
          清理缓存并重新导入
        </button>
      </div>
    </section>
  );
}

function SelfTestPanel({ state, onPlayCry, onSelfTestSpeciesTextChange, onSelfTestShinyChange }: Omit<
  RomCacheReadyViewProps,
  "onClearCache" | "lockManifest"
>) {
  const species = readSelfTestSpecies(state.selfTestSpeciesText);
  const name = lookupLocalizedString(offlineDexData, "species", species, "zh-Hans");
  const shiny = state.selfTestShiny;
  const battle = "sprites/battle/" + species;
  return (
    <section className={panelClass} data-testid="self-test-panel">
      <h3 className="text-base font-semibold text-slate-100">local-asset:// 精灵、跟随与叫声直读自检</h3>
      <div className="flex flex-wrap items-center gap-3 text-sm">
        <label className="flex items-center gap-1 text-slate-300">
          #
          <input
            type="number"
            min={selfTestMinSpecies}
            max={selfTestMaxSpecies}
            value={state.selfTestSpeciesText}
            onChange={(event) => onSelfTestSpeciesTextChange(event.target.value)}
            className="w-24 rounded-md border border-slate-600 bg-slate-900 px-2 py-1 text-slate-100"
          />
        </label>
        <button
          type="button"
          aria-pressed={shiny}
          onClick={() => onSelfTestShinyChange(!shiny)}
          className={buttonClass + (shiny ? " bg-amber-600 hover:bg-amber-500" : " bg-slate-600 hover:bg-slate-500")}
        >
          {shiny ? "★ 闪光态" : "普通色"}
        </button>
        <button type="button" onClick={onPlayCry} className={buttonClass + " bg-sky-600 hover:bg-sky-500"}>
          试听叫声
        </button>
      </div>
      <p className="text-sm text-slate-200">{"当前检视：" + "#" + species + " " + name}</p>
      <div className="flex flex-wrap items-start gap-6">
        <LabelledImage
          label="黑白正面 96x96"
          path={battle + (shiny ? "_front_shiny.webp" : "_front.webp")}
          alt={name + " front"}
          imageClass="h-48 w-48"
        />
        <LabelledImage
          label="黑白背面 96x96"
          path={battle + (shiny ? "_back_shiny.webp" : "_back.webp")}
          alt={name + " back"}
          imageClass="h-48 w-48"
        />
        {hasFollowerSprite(species) ? (
          <LabelledImage
            label="心金魂银 4 方向 8 帧大世界跟随图 (BTX0)"
            path={"sprites/follower/" + species + (shiny ? "_shiny.webp" : "_normal.webp")}
            alt={name + " follower"}
            imageClass="h-auto max-w-md"
          />
        ) : (
          <p className="max-w-xs text-sm text-amber-300">{followerFallbackText}</p>
        )}
      </div>
    </section>
  );
}

function MapPanel() {
  return (
    <section className={panelClass} data-testid="map-panel">
      <h3 className="text-base font-semibold text-slate-100">关都黄金动线双层瓦片（底图 + 顶遮挡层）、主角与道具直读</h3>
      <div className="flex flex-wrap items-start gap-6">
        <LabelledImage
          label="主角行走帧"
          path="sprites/overworld/kanto/player_red.webp"
          alt="Player Red"
          imageClass="h-16 w-auto"
        />
        <LabelledImage label="精灵球图标" path="icons/items/poke_ball.webp" alt="Poke Ball" imageClass="h-12 w-12" />
      </div>
      <div className="grid grid-cols-1 gap-4 lg:grid-cols-2">
        {[
          { label: "真新镇 Bottom 层", path: "maps/kanto/general__pallet_town_bottom.webp", alt: "Kanto Bottom Layer" },
          { label: "真新镇 Top 遮挡层", path: "maps/kanto/general__pallet_town_top.webp", alt: "Kanto Top Layer" },
        ].map((layer) => (
          <figure key={layer.path} className="flex flex-col gap-2">
            <figcaption className="text-xs text-slate-400">{layer.label}</figcaption>
            <div className="max-h-64 overflow-auto rounded-lg bg-slate-900/80 p-2">
              <PixelImage path={layer.path} alt={layer.alt} className="max-w-none" />
            </div>
          </figure>
        ))}
      </div>
    </section>
  );
}

export function RomCacheReadyView({ lockManifest, state, onClearCache, ...selfTest }: RomCacheReadyViewProps) {
  return (
    <section className="flex flex-col gap-4" data-testid="rom-cache-ready-view">
      <SummaryPanel lockManifest={lockManifest} cacheRootText={state.cacheRootText} onClearCache={onClearCache} />
      <SelfTestPanel state={state} {...selfTest} />
      <MapPanel />
    </section>
  );
}
