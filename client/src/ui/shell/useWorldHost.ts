// The world session as the shell holds it: the session itself (outside rendering), the
// state its callbacks feed, the windows over the world, entering and leaving.
import { type RefObject, useCallback, useMemo, useRef, useState } from "react";
import {
  type BattleState,
  type ClientSettings,
  type CustomStringPack,
  type DuplicateLoginKick,
  lookupLocalizedString,
  type MapChannelInfo,
  normalizeChatChannel,
  type PcState,
  type PvpChallengeInvite,
  type RpgState,
} from "../../contract";
import { offlineDexData } from "../../contract/gameData";
import {
  type ConnectionStatus,
  enterWorldSession,
  type MoveRejection,
  type ToastTone,
  type WorldSession,
  type WorldSessionCallbacks,
  type WorldSnapshot,
} from "../../net";
import type { WorldEntryRequest } from "../lobby";
import type { ChatBubble, RpgHubTab, WhisperRequest, WorldSessionCommands, WorldWindowFlags } from "../world/worldViewProps";
import { appendChatMessage, appendGmResult, type FeedItem, feedFromHistory } from "./feed";
import { createSessionRelay } from "./sessionRelay";

export type EnterWorldSession = typeof enterWorldSession;

export const closedWorldWindows: WorldWindowFlags = {
  pokedexOpen: false,
  trainerCardOpen: false,
  socialOpen: false,
  guildOpen: false,
  starterDialogOpen: false,
  devPanelOpen: false,
};

export function nurseJoyHealedText(count: number): string {
  return "乔伊护士已为全部 " + count + " 只随身宝可梦恢复满状态！";
}

export function disconnectedToastText(code: number): string {
  return "与大世界服务器的连接已断开（Code " + code + "），已返回角色大厅。";
}

export interface WorldHostDeps {
  readonly settingsRef: RefObject<ClientSettings>;
  readonly stringPackRef: RefObject<CustomStringPack | undefined>;
  readonly showToast: (text: string, tone: ToastTone) => void;
  readonly onDuplicateLogin: (kick: DuplicateLoginKick) => void;
  /** Reads the lobby's characters again, errors ignored. */
  readonly refreshCharacters: () => void;
  readonly enterWorldSession?: EnterWorldSession;
}

export interface WorldState {
  readonly snapshot: WorldSnapshot | null;
  readonly connectionStatus: ConnectionStatus;
  readonly rpgState: RpgState | null;
  readonly pcState: PcState | null;
  readonly battleState: BattleState | null;
  readonly pvpInvite: PvpChallengeInvite | null;
  readonly rpgErrorCount: number;
  readonly feedItems: readonly FeedItem[];
  readonly latestChatBubble: ChatBubble | null;
  readonly lastRejection: MoveRejection | null;
  readonly hubTab: RpgHubTab | null;
  readonly windows: WorldWindowFlags;
  readonly whisperRequest: WhisperRequest | null;
  readonly channelList: readonly MapChannelInfo[];
  readonly channelSwitchField: number;
  readonly devSpeciesField: number;
}

/** What leaving, a kick and a disconnect all clear: the world and every window over it. */
const clearedWorld = {
  snapshot: null,
  connectionStatus: "disconnected",
  rpgState: null,
  pcState: null,
  battleState: null,
  pvpInvite: null,
  rpgErrorCount: 0,
  feedItems: [],
  latestChatBubble: null,
  hubTab: null,
  windows: closedWorldWindows,
  whisperRequest: null,
} as const satisfies Partial<WorldState>;

const initialWorldState: WorldState = {
  ...clearedWorld,
  lastRejection: null,
  channelList: [],
  channelSwitchField: 1,
  devSpeciesField: 25,
};

export interface WorldHost {
  readonly state: WorldState;
  readonly session: WorldSessionCommands;
  /** The session held now, read outside rendering. */
  readonly sessionRef: RefObject<WorldSession | null>;
  readonly snapshotRef: RefObject<WorldSnapshot | null>;
  enterWorld(request: WorldEntryRequest): Promise<void>;
  leaveWorld(): void;
  setHubTab(tab: RpgHubTab | null): void;
  setWindowOpen(window: keyof WorldWindowFlags, open: boolean): void;
  /** Closes the hub and the pokedex, trainer-card, social and guild windows. */
  closeHubWindows(): void;
  setPvpInvite(invite: PvpChallengeInvite | null): void;
  startWhisper(name: string): void;
  setChannelList(channels: readonly MapChannelInfo[]): void;
  setChannelSwitchField(channelId: number): void;
  setDevSpeciesField(speciesId: number): void;
}

function logOutQuietly(session: WorldSession): void {
  try {
    session.logout();
  } catch {
    // A session that cannot log out is gone already.
  }
}

export function useWorldHost(deps: WorldHostDeps): WorldHost {
  const [state, setState] = useState<WorldState>(initialWorldState);
  const depsRef = useRef(deps);
  depsRef.current = deps;
  const sessionRef = useRef<WorldSession | null>(null);
  const snapshotRef = useRef<WorldSnapshot | null>(null);

  const update = useCallback((change: Partial<WorldState> | ((previous: WorldState) => Partial<WorldState>)) => {
    setState((previous) => ({ ...previous, ...(typeof change === "function" ? change(previous) : change) }));
  }, []);

  const clearWorld = useCallback(() => {
    snapshotRef.current = null;
    update(clearedWorld);
  }, [update]);

  const callbacksFor = useCallback(
    (owner: () => boolean): WorldSessionCallbacks => {
      // Callbacks of a session the shell no longer holds change nothing.
      const guard =
        <Args extends unknown[]>(handler: (...args: Args) => void) =>
        (...args: Args) => {
          if (owner()) handler(...args);
        };
      const drop = () => {
        sessionRef.current = null;
        clearWorld();
      };
      return {
        onSnapshotChange: guard((snapshot: WorldSnapshot) => {
          snapshotRef.current = snapshot;
          update({ snapshot });
        }),
        onRpgStateChange: guard((rpgState: RpgState) => update({ rpgState })),
        onPcStateChange: guard((pcState: PcState) => update({ pcState })),
        onRpgError: guard(() => update((previous) => ({ rpgErrorCount: previous.rpgErrorCount + 1 }))),
        onBattleStateChange: guard((battleState: BattleState | null) =>
          update((previous) =>
            battleState === null
              ? { battleState }
              : { battleState, hubTab: null, windows: { ...previous.windows, starterDialogOpen: false } },
          ),
        ),
        onPvpChallengeInvite: guard((pvpInvite: PvpChallengeInvite) => update({ pvpInvite })),
        isFastTextEnabled: () => depsRef.current.settingsRef.current.gameplay.fastTextSkipJoyDialogue,
        onNurseJoyHealed: guard((count: number) => {
          const { settingsRef, stringPackRef, showToast } = depsRef.current;
          const text = settingsRef.current.gameplay.fastTextSkipJoyDialogue
            ? lookupLocalizedString(offlineDexData, "systemMessages", "NURSE_JOY_FAST_HEAL", "zh-Hans", stringPackRef.current)
            : nurseJoyHealedText(count);
          showToast(text, "success");
        }),
        onChatHistory: guard((messages) => update({ feedItems: feedFromHistory(messages) })),
        onChatMessage: guard((message) => {
          const bubble =
            normalizeChatChannel(message.channel) === "normal" &&
            message.senderCharacterId !== null &&
            depsRef.current.settingsRef.current.chat.showChatBubbles
              ? { id: message.id, senderCharacterId: message.senderCharacterId, content: message.content }
              : null;
          update((previous) => ({
            feedItems: appendChatMessage(previous.feedItems, message),
            ...(bubble === null ? {} : { latestChatBubble: bubble }),
          }));
        }),
        onGmCommandResult: guard((result) =>
          update((previous) => ({ feedItems: appendGmResult(previous.feedItems, result, Date.now()) })),
        ),
        onMoveRejected: guard((rejection: MoveRejection) => update({ lastRejection: { ...rejection } })),
        onToastMessage: guard((text: string, tone: ToastTone) => depsRef.current.showToast(text, tone)),
        onConnectionStatusChange: guard((connectionStatus: ConnectionStatus) => update({ connectionStatus })),
        onKickedByDuplicateLogin: guard((kick: DuplicateLoginKick) => {
          drop();
          depsRef.current.onDuplicateLogin(kick);
          depsRef.current.refreshCharacters();
        }),
        onDisconnected: guard((code: number) => {
          drop();
          depsRef.current.showToast(disconnectedToastText(code), "warning");
          depsRef.current.refreshCharacters();
        }),
      };
    },
    [clearWorld, update],
  );

  const enterWorld = useCallback(
    async (request: WorldEntryRequest) => {
      const held = sessionRef.current;
      if (held !== null) {
        sessionRef.current = null;
        logOutQuietly(held);
        clearWorld();
      }
      let mine: WorldSession | null = null;
      let settled = false;
      // Until the entry answers, callbacks belong to this entry unless another session took over.
      const owner = () => (settled ? sessionRef.current === mine : sessionRef.current === null);
      const enter = depsRef.current.enterWorldSession ?? enterWorldSession;
      const session = await enter({
        accessToken: request.accessToken,
        character: request.character,
        preferredChannelId: request.preferredChannelId,
        ...(request.queueTicketId === undefined ? {} : { queueTicketId: request.queueTicketId }),
        ...callbacksFor(owner),
      });
      mine = session;
      settled = true;
      if (sessionRef.current !== null) {
        // Another entry won meanwhile; this one is not wanted.
        logOutQuietly(session);
        return;
      }
      sessionRef.current = session;
      const chat = depsRef.current.settingsRef.current.chat;
      if (chat.dndEnabled) session.setChatDnd(true, chat.dndAutoReply);
    },
    [callbacksFor, clearWorld],
  );

  const leaveWorld = useCallback(() => {
    const held = sessionRef.current;
    sessionRef.current = null;
    if (held !== null) logOutQuietly(held);
    clearWorld();
    depsRef.current.refreshCharacters();
  }, [clearWorld]);

  const session = useMemo(() => createSessionRelay(() => sessionRef.current), []);

  return {
    state,
    session,
    sessionRef,
    snapshotRef,
    enterWorld,
    leaveWorld,
    setHubTab: useCallback((hubTab) => update({ hubTab }), [update]),
    setWindowOpen: useCallback(
      (window, open) => update((previous) => ({ windows: { ...previous.windows, [window]: open } })),
      [update],
    ),
    closeHubWindows: useCallback(
      () =>
        update((previous) => ({
          hubTab: null,
          windows: { ...previous.windows, pokedexOpen: false, trainerCardOpen: false, socialOpen: false, guildOpen: false },
        })),
      [update],
    ),
    setPvpInvite: useCallback((pvpInvite) => update({ pvpInvite }), [update]),
    startWhisper: useCallback(
      (name) => update((previous) => ({ whisperRequest: { seq: (previous.whisperRequest?.seq ?? 0) + 1, name } })),
      [update],
    ),
    setChannelList: useCallback((channelList) => update({ channelList }), [update]),
    setChannelSwitchField: useCallback((channelSwitchField) => update({ channelSwitchField }), [update]),
    setDevSpeciesField: useCallback((devSpeciesField) => update({ devSpeciesField }), [update]),
  };
}
