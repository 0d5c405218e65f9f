// What the client shell hands the world view: its state and the callbacks that change it.
// The shell owns every value here; the world view and the windows it mounts keep only
// their own interface state.
import type { RefObject } from "react";
import type {
  AccountRole,
  BattleState,
  ClientSettings,
  CustomStringPack,
  GuildOverview,
  KeybindingConfig,
  MapChannelInfo,
  PcState,
  PvpChallengeInvite,
  QolPrefs,
  RpgState,
  SocialOverview,
} from "../../contract";
import type { CacheLockManifest } from "../../bridge";
import type { HeldMovement, MovementDirection } from "../../input";
import type { ConnectionStatus, MoveRejection, ToastTone, WorldSession, WorldSnapshot } from "../../net";
import type { OverworldCaptureHandle } from "../overworld";
import type { FeedItem } from "../shell/feed";

/** The overworld host's capture handle: a PNG of the current frame, or nothing. */
export type { OverworldCaptureHandle };

/** The latest chat bubble the overworld shows over its sender. */
export interface ChatBubble {
  readonly id: string;
  readonly senderCharacterId: string;
  readonly content: string;
}

export type RpgHubTab = "party" | "bag" | "mart" | "center_pc" | "players_pvp";

/** A request to whisper a player: the HUD's chat targets the name when the sequence grows. */
export interface WhisperRequest {
  readonly seq: number;
  readonly name: string;
}

/** The world session's messages, forwarded to the session held now (nothing without one). */
export type WorldSessionCommands = Omit<WorldSession, "getCurrentRoom" | "logout">;

/** The windows over the world that the shell keeps open or closed. */
export interface WorldWindowFlags {
  readonly pokedexOpen: boolean;
  readonly trainerCardOpen: boolean;
  readonly socialOpen: boolean;
  readonly guildOpen: boolean;
  readonly starterDialogOpen: boolean;
  readonly devPanelOpen: boolean;
}

export interface WorldViewProps {
  // ---- the world ----
  readonly snapshot: WorldSnapshot;
  readonly connectionStatus: ConnectionStatus;
  readonly rpgState: RpgState | null;
  readonly pcState: PcState | null;
  readonly battleState: BattleState | null;
  readonly pvpInvite: PvpChallengeInvite | null;
  /** Grows by one with each RPG refusal of the server. */
  readonly rpgErrorCount: number;
  readonly onDismissInvite: () => void;
  readonly lastRejection: MoveRejection | null;
  readonly latestChatBubble: ChatBubble | null;
  readonly feedItems: readonly FeedItem[];
  /** Sends to the world session; each method does nothing while none is held. */
  readonly session: WorldSessionCommands;
  /** "存盘返回选角": saves and returns to the character lobby. */
  readonly onLeaveWorld: () => void;

  // ---- account and environment ----
  readonly accessToken: string | null;
  readonly accountRole: AccountRole | null;
  readonly nativeRuntime: boolean;
  /** A valid lock manifest exists (images from the cache may be shown). */
  readonly cacheReady: boolean;
  readonly lockManifest: CacheLockManifest | null;

  // ---- settings ----
  readonly settings: ClientSettings;
  readonly keybindings: KeybindingConfig;
  readonly qolPrefs: QolPrefs;
  readonly customStringPack: CustomStringPack | undefined;
  readonly onUpdateQolPrefs: (patch: Partial<QolPrefs>) => void;
  readonly onUpdateChatSettings: (patch: Partial<ClientSettings["chat"]>) => void;
  readonly onApplyCustomStringPack: (pack: CustomStringPack | undefined) => void;
  readonly onOpenSettings: () => void;
  /** Turns the hidden interface back on (and stores it). */
  readonly onShowGui: () => void;
  /** Hides the interface (and stores it), as the hide key does. */
  readonly onHideGui: () => void;
  /** Grows by one each time the string-pack editor should open. */
  readonly stringPackEditorOpenSeq: number;

  // ---- movement and the overworld ----
  readonly heldKeyboardMovement: HeldMovement;
  readonly virtualDirectionHeld: MovementDirection | null;
  readonly onVirtualDirectionChange: (direction: MovementDirection | null) => void;
  readonly virtualRunHeld: boolean;
  readonly onToggleVirtualRun: () => void;
  /** The context-action counter (the overworld's A action). */
  readonly contextActionSeq: number;
  readonly onTriggerContextAction: () => void;
  readonly captureHandleRef: RefObject<OverworldCaptureHandle | null>;

  // ---- windows ----
  readonly hubTab: RpgHubTab | null;
  readonly onChangeHubTab: (tab: RpgHubTab | null) => void;
  readonly windows: WorldWindowFlags;
  readonly onSetWindowOpen: (window: keyof WorldWindowFlags, open: boolean) => void;
  readonly whisperRequest: WhisperRequest | null;
  readonly onStartWhisperPlayer: (name: string) => void;

  // ---- social and guild overviews ----
  readonly socialOverview: SocialOverview | null;
  readonly guildOverview: GuildOverview | null;
  readonly onSocialOverviewSynced: (overview: SocialOverview) => void;
  readonly onGuildOverviewSynced: (overview: GuildOverview) => void;
  /** Loads both overviews again (after a social action). */
  readonly onRefreshSocialOverviews: () => void;

  // ---- channels and developer tools ----
  readonly channelList: readonly MapChannelInfo[];
  readonly onChannelListChange: (channels: readonly MapChannelInfo[]) => void;
  readonly channelSwitchField: number;
  readonly onChannelSwitchFieldChange: (channelId: number) => void;
  readonly devSpeciesField: number;
  readonly onDevSpeciesFieldChange: (speciesId: number) => void;

  readonly showToast: (text: string, tone: ToastTone) => void;
}
