// A world view's props as the shell would pass them, with every callback a mock.
import { createRef } from "react";
import { type Mock, vi } from "vitest";
import {
  defaultClientSettings,
  keybindingPreset,
  MapBundle,
  qolPrefsFromSettings,
  RpgState,
  type RpgState as RpgStateRecord,
} from "../../../src/contract";
import type { RoomPlayer, WorldSnapshot } from "../../../src/net";
import type { WorldSessionCommands, WorldViewProps } from "../../../src/ui/world";
import { ids, mapBundle, rpgState } from "../../contract/fixtures";

export function roomPlayer(patch: Partial<RoomPlayer> = {}): RoomPlayer {
  return {
    sessionId: "session-1",
    characterId: ids.character,
    accountId: ids.account,
    name: "小赤",
    avatarPreset: "red_male",
    x: 3,
    y: 4,
    facing: "down",
    isRunning: false,
    stepSeq: 0,
    gold: 1200,
    leadSpeciesId: 0,
    leadIsShiny: false,
    followerVisible: false,
    followerX: 3,
    followerY: 3,
    followerFacing: "down",
    battleMode: "none",
    battleRoomId: "",
    ...patch,
  };
}

export function worldSnapshot(patch: Partial<WorldSnapshot> = {}, bundlePatch: Record<string, unknown> = {}): WorldSnapshot {
  const bundle = MapBundle.parse({ ...mapBundle(), ...bundlePatch });
  const localPlayer = roomPlayer();
  return {
    roomId: "room-1",
    sessionId: localPlayer.sessionId,
    sessionEpoch: 1,
    mapId: bundle.mapId,
    channelId: 1,
    mapBundle: bundle,
    devToolsEnabled: false,
    players: [localPlayer],
    localPlayer,
    lastEventNote: "已进入真新镇",
    ...patch,
  };
}

export function parsedRpgState(patch: Record<string, unknown> = {}): RpgStateRecord {
  return RpgState.parse({ ...rpgState(), ...patch });
}

export type MockSession = WorldSessionCommands & { readonly [Method in keyof WorldSessionCommands]: Mock };

/** A session whose every method is a mock, made on first use. */
export function mockSession(): MockSession {
  const mocks = new Map<string | symbol, Mock>();
  return new Proxy({} as MockSession, {
    get(_target, name) {
      let mock = mocks.get(name);
      if (!mock) {
        mock = vi.fn();
        mocks.set(name, mock);
      }
      return mock;
    },
  });
}

export type WorldViewTestProps = WorldViewProps & { readonly session: MockSession };

export function worldViewProps(patch: Partial<WorldViewProps> = {}): WorldViewTestProps {
  const settings = defaultClientSettings();
  const props: WorldViewProps = {
    snapshot: worldSnapshot(),
    connectionStatus: "connected",
    rpgState: null,
    pcState: null,
    battleState: null,
    pvpInvite: null,
    rpgErrorCount: 0,
    onDismissInvite: vi.fn(),
    lastRejection: null,
    latestChatBubble: null,
    feedItems: [],
    session: mockSession(),
    onLeaveWorld: vi.fn(),
    accessToken: "token-1",
    accountRole: "player",
    nativeRuntime: false,
    cacheReady: false,
    lockManifest: null,
    settings,
    keybindings: keybindingPreset("quillet_classic"),
    qolPrefs: qolPrefsFromSettings(settings),
    customStringPack: undefined,
    onUpdateQolPrefs: vi.fn(),
    onUpdateChatSettings: vi.fn(),
    onApplyCustomStringPack: vi.fn(),
    onOpenSettings: vi.fn(),
    onShowGui: vi.fn(),
    onHideGui: vi.fn(),
    stringPackEditorOpenSeq: 0,
    heldKeyboardMovement: { up: false, down: false, left: false, right: false },
    virtualDirectionHeld: null,
    onVirtualDirectionChange: vi.fn(),
    virtualRunHeld: false,
    onToggleVirtualRun: vi.fn(),
    contextActionSeq: 0,
    onTriggerContextAction: vi.fn(),
    captureHandleRef: createRef(),
    hubTab: null,
    onChangeHubTab: vi.fn(),
    windows: {
      pokedexOpen: false,
      trainerCardOpen: false,
      socialOpen: false,
      guildOpen: false,
      starterDialogOpen: false,
      devPanelOpen: false,
    },
    onSetWindowOpen: vi.fn(),
    whisperRequest: null,
    onStartWhisperPlayer: vi.fn(),
    socialOverview: null,
    guildOverview: null,
    onSocialOverviewSynced: vi.fn(),
    onGuildOverviewSynced: vi.fn(),
    onRefreshSocialOverviews: vi.fn(),
    channelList: [],
    onChannelListChange: vi.fn(),
    channelSwitchField: 1,
    onChannelSwitchFieldChange: vi.fn(),
    devSpeciesField: 25,
    onDevSpeciesFieldChange: vi.fn(),
    showToast: vi.fn(),
    ...patch,
  };
  return props as WorldViewTestProps;
}
