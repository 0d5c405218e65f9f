import { useEffect, useRef, useState } from "react";
import { formatPlayTime, type TrainerBadge, type TrainerCard } from "../../contract";
import { HudIcon } from "../../media";
import { fetchTrainerCard, updateTrainerCard } from "../../net";
import { errorMessageOr, ModalFrame, runGuarded, useSingleFlight, useStaleGuard } from "../common";
import { SpeciesSprite } from "../pokedex";
import { padSpeciesId } from "../pokedex/pokedexList";
import { favoriteRangeError, favoriteSpeciesName, parseFavoriteField } from "./favoriteSpecies";

export interface TrainerCardModalProps {
  readonly accessToken: string;
  readonly characterId: string;
  readonly initialCard?: TrainerCard;
  readonly onClose: () => void;
}

function favoriteFieldOf(card: TrainerCard): string {
  return card.favoriteSpeciesId === null ? "" : String(card.favoriteSpeciesId);
}

export function TrainerCardModal({ accessToken, characterId, initialCard, onClose }: TrainerCardModalProps) {
  const [card, setCard] = useState<TrainerCard | undefined>(initialCard);
  const [loading, setLoading] = useState(initialCard === undefined);
  const [motto, setMotto] = useState(initialCard?.motto ?? "");
  const [favorite, setFavorite] = useState(initialCard ? favoriteFieldOf(initialCard) : "");
  const [success, setSuccess] = useState<string | undefined>();
  const [error, setError] = useState<string | undefined>();
  const favoriteInput = useRef<HTMLInputElement>(null);
  const save = useSingleFlight();
  const guard = useStaleGuard();

  const fillFrom = (next: TrainerCard) => {
    setCard(next);
    setMotto(next.motto);
    setFavorite(favoriteFieldOf(next));
  };

  useEffect(() => {
    if (initialCard !== undefined) return;
    setLoading(true);
    runGuarded(guard, () => fetchTrainerCard(accessToken, characterId), {
      onValue: fillFrom,
      onError: (failure) => setError(errorMessageOr(failure, "加载训练家名片失败")),
      onSettled: () => setLoading(false),
    });
    return () => guard.invalidate();
  }, [accessToken, characterId, initialCard, guard]);

  const onSave = () =>
    void save.run(async () => {
      setError(undefined);
      setSuccess(undefined);
      const parsed = parseFavoriteField(favorite, favoriteInput.current?.validity.badInput ?? false);
      if (!parsed.ok) {
        setError(favoriteRangeError);
        return;
      }
      const isCurrent = guard.begin();
      try {
        const answer = await updateTrainerCard(accessToken, characterId, {
          motto: motto.trim(),
          favoriteSpeciesId: parsed.value,
        });
        if (!isCurrent()) return;
        fillFrom(answer);
        setSuccess("名片签名与展示精灵已保存");
      } catch (failure) {
        if (isCurrent()) setError(errorMessageOr(failure, "保存名片失败"));
      }
    });

  return (
    <ModalFrame
      label="训练家名片"
      onClose={onClose}
      captureEscape
      layerKind="world_window"
      backdropClassName="z-50 backdrop-blur-sm"
      cardClassName="max-w-4xl"
    >
      <header className="flex flex-wrap items-center justify-between gap-3 border-b border-slate-700 pb-3">
        <div className="flex items-center gap-2">
          <HudIcon kind="trainer" size={22} />
          <div>
            <h2 className="text-lg font-semibold">训练家名片（Trainer Card）</h2>
            {card !== undefined ? (
              <p className="font-mono text-xs text-slate-400">{`${card.trainerCode} · 起始地区：关都（Kanto）`}</p>
            ) : null}
          </div>
        </div>
        <button type="button" className="rounded-md bg-slate-700 px-3 py-1 text-sm hover:bg-slate-600" onClick={onClose}>
          关闭 (Esc)
        </button>
      </header>
      <div className="mt-3">
        {loading ? (
          <p className="text-sm text-slate-400">正在加载训练家名片...</p>
        ) : card === undefined ? (
          <p role="alert" className="text-sm text-rose-300">
            {error ?? "无法读取训练家名片"}
          </p>
        ) : (
          <div className="flex flex-col gap-3">
            <IdentityCard card={card} />
            <StatTiles card={card} />
            <BadgeGrid badges={card.badges} />
            <section className="rounded-xl border border-slate-700 bg-slate-800/50 p-3">
              <h3 className="mb-2 text-sm font-semibold">自定义名片展示</h3>
              <div className="flex flex-col gap-2">
                <textarea
                  aria-label="个性签名"
                  value={motto}
                  maxLength={120}
                  onChange={(event) => setMotto(event.target.value)}
                  placeholder="写下你的训练家个性签名（最多 120 字）..."
                  className="min-h-16 rounded-md border border-slate-700 bg-slate-950 px-3 py-1.5 text-sm"
                />
                <input
                  ref={favoriteInput}
                  aria-label="展示精灵编号"
                  type="number"
                  min={1}
                  max={649}
                  value={favorite}
                  onChange={(event) => setFavorite(event.target.value)}
                  placeholder="展示精灵编号 (1-649)"
                  className="w-56 rounded-md border border-slate-700 bg-slate-950 px-3 py-1.5 text-sm"
                />
                {error !== undefined ? <p className="text-sm text-rose-300">{error}</p> : null}
                {success !== undefined ? <p className="text-sm text-emerald-300">{success}</p> : null}
                <button
                  type="button"
                  disabled={save.busy}
                  onClick={onSave}
                  className="self-start rounded-md bg-emerald-700 px-4 py-1.5 text-sm hover:bg-emerald-600 disabled:opacity-50"
                >
                  {save.busy ? "保存中..." : "保存名片"}
                </button>
              </div>
            </section>
          </div>
        )}
      </div>
    </ModalFrame>
  );
}

function IdentityCard({ card }: { card: TrainerCard }) {
  const favoriteId = card.favoriteSpeciesId;
  const favoriteName = favoriteId === null ? undefined : favoriteSpeciesName(favoriteId);
  return (
    <section className="flex flex-wrap items-start justify-between gap-3 rounded-xl border border-slate-700 bg-slate-800/50 p-3">
      <div>
        <p className="flex items-center gap-2">
          <span className="text-2xl font-semibold">{card.characterName}</span>
          <span className="rounded bg-slate-700 px-2 text-xs">
            {card.avatarPreset === "leaf_female" ? "女性训练家 (叶子)" : "男性训练家 (赤红)"}
          </span>
        </p>
        <ul className="mt-2 flex flex-col gap-0.5 text-sm text-slate-300">
          <li>{`宿敌：${card.rivalName}`}</li>
          <li>{`生日（建角）：${card.createdAtIso.slice(0, 10)}`}</li>
          <li>{`游戏时长：${formatPlayTime(card.playTimeSeconds)}`}</li>
          <li>{`持有金币：${card.gold} G`}</li>
        </ul>
      </div>
      <div className="flex flex-col items-center gap-1 text-sm">
        {favoriteId !== null && favoriteName !== undefined ? (
          <>
            <SpeciesSprite speciesId={favoriteId} alt={favoriteName || "展示精灵"} />
            <span>{`展示：#${padSpeciesId(favoriteId)} ${favoriteName}`}</span>
          </>
        ) : (
          <span className="text-slate-400">未设置展示精灵</span>
        )}
      </div>
    </section>
  );
}

function Tile({ title, value, note }: { title: string; value: string; note: string }) {
  return (
    <div className="rounded-xl border border-slate-700 bg-slate-800/50 p-3">
      <p className="text-xs text-slate-400">{title}</p>
      <p className="text-lg font-semibold">{value}</p>
      <p className="text-xs text-slate-500">{note}</p>
    </div>
  );
}

function StatTiles({ card }: { card: TrainerCard }) {
  return (
    <div className="grid grid-cols-2 gap-2 md:grid-cols-4">
      <Tile title="图鉴进度" value={`${card.pokedexCaughtCount} / ${card.pokedexSeenCount}`} note="已拥 / 已遇" />
      <Tile
        title="1v1 PvP 战绩"
        value={`${card.pvpWins} 胜 / ${card.pvpLosses} 负`}
        note={`击败训练家 ${card.trainersDefeated}`}
      />
      <Tile title="捕获 / 进化" value={`${card.pokemonCaughtTotal} / ${card.pokemonEvolvedTotal}`} note="累计成长记录" />
      <Tile
        title="刷闪计数"
        value={`★ ${card.shinyCounter.totalShinyEncounters}`}
        note={`总遇 ${card.shinyCounter.totalWildEncounters}`}
      />
    </div>
  );
}

function badgeStatus(badge: TrainerBadge): string {
  if (badge.earned) return "已获得";
  return badge.availableNow ? "可挑战" : "二期开放 (P2-03)";
}

function BadgeGrid({ badges }: { badges: readonly TrainerBadge[] }) {
  const earned = badges.filter((badge) => badge.earned).length;
  return (
    <section className="rounded-xl border border-slate-700 bg-slate-800/50 p-3">
      <div className="mb-2 flex items-center justify-between">
        <h3 className="text-sm font-semibold">关都地区道馆徽章（8 槽）</h3>
        <span className="text-xs text-slate-400">{`已获得 ${earned} / 8`}</span>
      </div>
      <ul className="grid grid-cols-2 gap-2 md:grid-cols-4">
        {badges.map((badge) => (
          <li
            key={badge.index}
            className={`rounded-lg border p-2 text-xs ${
              badge.earned
                ? "border-amber-400 bg-amber-500/20 text-amber-100"
                : badge.availableNow
                  ? "border-slate-600 bg-slate-800"
                  : "border-slate-800 bg-slate-900 opacity-50"
            }`}
          >
            <p className="flex items-center gap-1 text-sm font-semibold">
              <HudIcon kind={badge.earned ? "trophy" : "lock"} size={14} />
              {badge.nameZh}
            </p>
            <p>{`${badge.gymCityZh} · ${badge.leaderZh}`}</p>
            <p>{badgeStatus(badge)}</p>
          </li>
        ))}
      </ul>
    </section>
  );
}
