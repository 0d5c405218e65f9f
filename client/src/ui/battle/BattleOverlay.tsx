// The modal battle view: shows the server's battle state and sends the player's choices.
import { useCallback, useEffect, useReducer, useRef, useState } from "react";
import type {
  BattleAction,
  BattlePartyMember,
  BattleState,
  CustomStringPack,
  DamagePercentageLevel,
  KeybindingConfig,
} from "../../contract";
import { toLocalAssetUrl } from "../../bridge/localAssetUrl";
import { audioManager, HudIcon } from "../../media";
import { useModalLayer } from "../common";
import { PokemonSummaryModal } from "../summary";
import { BattleActionPanel, type BattleTab, ForfeitButton } from "./BattleActionPanel";
import { emptyReplay, replayReducer, replayStepMs } from "./battleReplay";
import {
  battlePerspective,
  damageBadgeFor,
  displayedBattleState,
  formatBattleClock,
  isCountdownUrgent,
  isForfeitOffered,
  ownActiveMember,
  shouldShowDamagePercent,
} from "./battleRules";
import { battleTitle } from "./battleTexts";
import { useElapsedClock, useRepeatingStep, useTurnCountdown } from "./battleTimers";
import { CombatantPanel } from "./CombatantPanel";
import { ForfeitConfirmDialog } from "./ForfeitConfirmDialog";
import { ReplayControls } from "./ReplayControls";
import { SettlementPanel } from "./SettlementPanel";

export interface BattleOverlayProps {
  readonly battle: BattleState;
  readonly nativeRuntime: boolean;
  readonly cacheReady: boolean;
  readonly fastText: boolean;
  /** Absent means on. */
  readonly battleBackgroundEnabled?: boolean;
  readonly showDamagePercentageLevel?: DamagePercentageLevel;
  readonly fastBattleReplay?: boolean;
  readonly keybindings: KeybindingConfig;
  readonly customStringPack?: CustomStringPack | null;
  readonly onSendAction: (action: BattleAction) => void;
  readonly onCloseOrLeave: () => void;
}

/** One action per turn and request: the key of what the server is waiting for. */
function requestKey(state: BattleState): string {
  return state.battleRoomId + "|" + state.turn + "|" + state.requestState;
}

const leaveButtonClass =
  "rounded-lg border border-slate-500 bg-slate-800 px-2.5 py-1 text-xs font-medium text-slate-100 hover:bg-slate-700";

export function BattleOverlay({
  battle,
  nativeRuntime,
  cacheReady,
  fastText,
  battleBackgroundEnabled,
  showDamagePercentageLevel = 1,
  fastBattleReplay = false,
  keybindings,
  customStringPack,
  onSendAction,
  onCloseOrLeave,
}: BattleOverlayProps) {
  const [tab, setTab] = useState<BattleTab>("moves");
  const [pendingItemId, setPendingItemId] = useState<number | null>(null);
  const [forfeitOpen, setForfeitOpen] = useState(false);
  const [summaryMember, setSummaryMember] = useState<BattlePartyMember | null>(null);
  const [replay, dispatchReplay] = useReducer(replayReducer, emptyReplay);
  const sentKey = useRef<string | null>(null);
  const [sentKeyShown, setSentKeyShown] = useState<string | null>(null);
  const lastCryKey = useRef<string | null>(null);
  const previousRequest = useRef(battle.requestState);
  const logBox = useRef<HTMLDivElement>(null);

  // The view covers the world: Escape closes nothing beneath it.
  useModalLayer(true, () => undefined);

  useEffect(() => dispatchReplay({ type: "record", state: battle }), [battle]);

  const displayed = displayedBattleState(battle, replay);
  const { own, foe } = battlePerspective(displayed);
  const ownMember = ownActiveMember(displayed);
  const countdown = useTurnCountdown(battle.turnDeadlineAtMs, battle.phase);
  const elapsed = useElapsedClock(battle.startedAtEpochMs, battle.battleRoomId, battle.phase);

  useRepeatingStep(
    replay.open && replay.playing && replay.frames.length > 1,
    replayStepMs(fastBattleReplay),
    () => dispatchReplay({ type: "tick" }),
    replay.frames.length,
  );

  useEffect(() => {
    const previous = previousRequest.current;
    previousRequest.current = battle.requestState;
    if (battle.requestState === "switch") setTab("switch");
    else if (previous === "switch" && battle.requestState === "move") setTab((current) => (current === "switch" ? "moves" : current));
  }, [battle.requestState]);

  const logLength = displayed.eventsLog.length;
  useEffect(() => {
    const box = logBox.current;
    if (logLength === 0 || box === null || typeof box.scrollTo !== "function") return;
    box.scrollTo({ top: box.scrollHeight, behavior: fastText ? "instant" : "smooth" });
  }, [logLength, fastText]);

  const foeSpeciesId = foe.active?.speciesId;
  useEffect(() => {
    if (!nativeRuntime || !cacheReady || foeSpeciesId === undefined) return;
    const key = displayed.battleRoomId + ":" + foeSpeciesId;
    if (lastCryKey.current === key) return;
    lastCryKey.current = key;
    audioManager.playCryAudio(toLocalAssetUrl("audio/cries/" + foeSpeciesId + ".wav"));
  }, [nativeRuntime, cacheReady, foeSpeciesId, displayed.battleRoomId]);

  const liveKey = requestKey(battle);
  const locked = sentKeyShown === liveKey;
  const send = useCallback(
    (action: BattleAction) => {
      // Checked on the ref: a second click lands before the re-render.
      if (sentKey.current === liveKey) return;
      sentKey.current = liveKey;
      setSentKeyShown(liveKey);
      onSendAction(action);
    },
    [liveKey, onSendAction],
  );

  const closeForfeit = useCallback(() => setForfeitOpen(false), []);
  const confirmForfeit = useCallback(() => {
    setForfeitOpen(false);
    send({ actionType: "forfeit" });
  }, [send]);

  const title = battleTitle(displayed);
  const spectator = displayed.role === "spectator";
  const finished = battle.phase === "finished";
  const showDamage = shouldShowDamagePercent(showDamagePercentageLevel, displayed.kind);
  const stageBackground =
    battleBackgroundEnabled !== false
      ? "bg-gradient-to-br from-emerald-950 via-slate-900 to-teal-950"
      : "bg-slate-950";
  const forfeitOffered = isForfeitOffered(battle);

  const bottom = (() => {
    if (finished && battle.settlement) {
      return (
        <SettlementPanel
          settlement={battle.settlement}
          state={battle}
          frameCount={replay.frames.length}
          onStartReplay={() => dispatchReplay({ type: "start" })}
          onLeave={onCloseOrLeave}
        />
      );
    }
    if (spectator) {
      return (
        <div className="flex items-center justify-between gap-2 rounded-lg bg-slate-800/70 px-3 py-2 text-sm text-slate-200">
          <span>正在实时同步双方权威回合演出…</span>
          <button type="button" className={leaveButtonClass} onClick={onCloseOrLeave}>
            离开观战
          </button>
        </div>
      );
    }
    if (battle.requestState === "wait") {
      return (
        <div className="flex items-center justify-between gap-2 rounded-lg bg-slate-800/70 px-3 py-2 text-sm text-slate-200">
          <span>已提交本回合行动，正在等待对手选择…</span>
          {forfeitOffered ? (
            <ForfeitButton state={battle} title="投降此对战" disabled={locked} onClick={() => setForfeitOpen(true)} />
          ) : null}
        </div>
      );
    }
    return (
      <BattleActionPanel
        live={battle}
        ownMember={ownMember}
        foe={foe.active}
        tab={tab}
        onChangeTab={setTab}
        pendingItemId={pendingItemId}
        onPendingItem={setPendingItemId}
        keybindings={keybindings}
        customStringPack={customStringPack}
        locked={locked}
        onSend={send}
        onOpenSummary={setSummaryMember}
        onOpenForfeit={() => setForfeitOpen(true)}
      />
    );
  })();

  return (
    <div className="landscape-compact-battle fixed inset-0 z-40 flex items-center justify-center bg-slate-950/75 p-2 backdrop-blur-sm sm:p-4">
      <div
        role="dialog"
        aria-modal="true"
        aria-label={title.text}
        className="landscape-compact-battle-card flex max-h-[96vh] w-full max-w-4xl flex-col gap-2 overflow-y-auto rounded-2xl border border-slate-700 bg-slate-900 p-3 text-slate-100 shadow-2xl sm:gap-3 sm:p-4"
      >
        <header className="flex flex-wrap items-center justify-between gap-2">
          <div className="flex flex-wrap items-center gap-2 text-sm">
            <span className="inline-flex items-center gap-1 rounded-full bg-emerald-500/20 px-2.5 py-1 font-semibold text-emerald-100">
              <HudIcon kind={title.icon} size={14} />
              {title.text}
            </span>
            <span>{"第 " + displayed.turn + " 回合"}</span>
            <span className="inline-flex items-center gap-1 font-mono text-slate-300" title="战斗总耗时（词条 5201）">
              <HudIcon kind="clock" size={13} />
              {formatBattleClock(elapsed)}
            </span>
            {replay.open ? (
              <span className="text-indigo-200">{"快速回放帧 " + (replay.index + 1) + "/" + replay.frames.length}</span>
            ) : null}
            {spectator ? (
              <span className="inline-flex items-center gap-1 text-amber-200">
                <HudIcon kind="eye-off" size={13} />
                只读观战视角（迷雾防透视保护中）
              </span>
            ) : null}
          </div>
          <div className="flex items-center gap-2 text-sm">
            {countdown !== null && !replay.open ? (
              <span
                data-testid="turn-countdown"
                data-urgent={isCountdownUrgent(countdown)}
                className={`inline-flex items-center gap-1 rounded-full px-2 py-0.5 font-mono ${isCountdownUrgent(countdown) ? "text-rose-400 ring-2 ring-rose-500" : "text-slate-200 ring-1 ring-slate-600"}`}
              >
                <HudIcon kind="stopwatch" size={13} />
                {countdown + "s"}
              </span>
            ) : null}
            <span className="inline-flex items-center gap-1 text-slate-300">
              <HudIcon kind="player" size={13} />
              {"观战 " + displayed.spectatorCount}
            </span>
            {spectator || finished ? (
              <button type="button" className={leaveButtonClass} onClick={onCloseOrLeave}>
                {spectator ? "退出观战" : "返回大世界"}
              </button>
            ) : null}
          </div>
        </header>

        <div
          data-testid="battle-stage"
          data-background={battleBackgroundEnabled !== false ? "on" : "off"}
          className={`landscape-compact-battle-stage flex flex-col-reverse gap-3 rounded-xl p-3 sm:grid sm:grid-cols-2 sm:gap-4 ${stageBackground}`}
        >
          {([
            [own, "back"],
            [foe, "front"],
          ] as const).map(([side, orientation]) => (
            <CombatantPanel
              key={orientation}
              view={side}
              orientation={orientation}
              ownMember={orientation === "back" ? ownMember : null}
              damageBadge={showDamage ? damageBadgeFor(displayed.lastTurnDamageEvents, side.side) : null}
              nativeRuntime={nativeRuntime}
              cacheReady={cacheReady}
            />
          ))}
        </div>

        <div
          ref={logBox}
          role="log"
          aria-label="战斗记录"
          className="landscape-compact-battle-log h-24 overflow-y-auto rounded-lg bg-black/40 px-3 py-2 text-xs leading-relaxed text-slate-200 sm:h-28"
        >
          {displayed.eventsLog.map((line, index) => (
            <div key={index}>{line}</div>
          ))}
        </div>

        {replay.open ? (
          <ReplayControls
            replay={replay}
            onTogglePlay={() => dispatchReplay({ type: "toggle_play" })}
            onPrevious={() => dispatchReplay({ type: "previous" })}
            onNext={() => dispatchReplay({ type: "next" })}
            onClose={() => dispatchReplay({ type: "close" })}
          />
        ) : null}

        {bottom}
      </div>
      {summaryMember ? (
        <PokemonSummaryModal
          target={{ kind: "battle_own", mon: battle.ownParty?.find((member) => member.id === summaryMember.id) ?? summaryMember }}
          onClose={() => setSummaryMember(null)}
        />
      ) : null}
      {forfeitOpen ? <ForfeitConfirmDialog kind={battle.kind} onConfirm={confirmForfeit} onCancel={closeForfeit} /> : null}
    </div>
  );
}
