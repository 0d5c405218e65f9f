import type {
  HotbarSlotKind,
  LevelMode,
  MoveLearnDecision,
  PcSortCriterion,
  PcSortScope,
  PcState,
  PcTransferPayload,
  PvpChallengeInvite,
  RpgState,
} from "../../contract";
import type { RoomPlayer } from "../../net";
import type { HubTab } from "./hubRules";

/** What the world view passes to the hub: the shell's state and one callback per message. */
export interface RpgHubPanelProps {
  readonly openTab: HubTab | null;
  readonly onChangeTab: (tab: HubTab | null) => void;
  readonly mapId: string;
  /** Empty when the shell has no local player. */
  readonly localCharacterId: string;
  readonly onlinePlayers: readonly RoomPlayer[];
  readonly rpgState: RpgState | null;
  readonly pcState: PcState | null;
  readonly incomingInvite: PvpChallengeInvite | null;
  readonly onDismissInvite?: () => void;
  readonly friendCharacterIds: ReadonlySet<string>;
  readonly blockedCharacterIds: ReadonlySet<string>;
  readonly canInviteToGuild: boolean;
  readonly accessToken?: string;
  /** Counts the server's RPG refusals (`rpg_error`); each one releases the controls waiting for an answer. */
  readonly rpgErrorCount?: number;

  readonly onReorderParty?: (firstPokemonId: string, secondPokemonId: string) => void;
  readonly onReleasePokemon?: (pokemonId: string) => void;
  readonly onSetFollowerPokemon?: (pokemonId: string) => void;
  readonly onHideFollowerPokemon?: () => void;
  readonly onUseBagItem?: (itemId: number, targetPokemonId?: string, replaceMoveSlotIndex?: number) => void;
  readonly onDestroyBagItem?: (itemId: number, quantity: number) => void;
  readonly onRegisterHotbarSlot?: (slotKind: HotbarSlotKind, slotIndex: number, itemId: number) => void;
  readonly onUnregisterHotbarSlot?: (slotKind: HotbarSlotKind, slotIndex: number) => void;
  readonly onMartBuy?: (itemId: number, quantity: number) => void;
  readonly onMartSell?: (itemId: number, quantity: number) => void;
  readonly onNurseJoyHeal?: () => void;
  readonly onOpenPcStorage?: () => void;
  readonly onPcTransfer?: (transfer: PcTransferPayload) => void;
  readonly onResolveMoveLearn?: (
    pokemonId: string,
    moveId: number,
    decision: MoveLearnDecision,
    replaceSlotIndex?: number,
  ) => void;
  readonly onSendPvpChallenge?: (targetCharacterId: string, levelMode: LevelMode) => void;
  readonly onRespondPvpChallenge?: (challengeId: string, accept: boolean) => void;
  readonly onSpectateBattle?: (targetCharacterId: string) => void;
  readonly onGiveHeldItem?: (pokemonId: string, itemId: number) => void;
  readonly onTakeHeldItem?: (pokemonId: string) => void;
  readonly onBatchMovePcPokemon?: (pokemonIds: readonly string[], targetBoxIndex: number) => void;
  readonly onSortPcBoxes?: (scope: PcSortScope, criterion: PcSortCriterion, boxIndex?: number) => void;
  readonly onRenamePcBox?: (boxIndex: number, name: string) => void;
  readonly onStartWhisperPlayer?: (name: string) => void;
  readonly onCopyPlayerName?: (name: string) => void;
  readonly onAddFriendPlayer?: (characterId: string, name: string) => void;
  readonly onRemoveFriendPlayer?: (characterId: string, name: string) => void;
  readonly onBlockPlayer?: (characterId: string, name: string) => void;
  readonly onUnblockPlayer?: (characterId: string, name: string) => void;
  readonly onInviteGuildPlayer?: (characterId: string, name: string) => void;
}
