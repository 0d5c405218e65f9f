// The lobby's state, kept by the shell for the life of the page, and its small rules.
import {
  type Account,
  type AvatarPreset,
  type CharacterSummary,
  defaultRivalName,
  type QueueTicket,
  type ServerStatus,
} from "../../contract";
import type { ServerEndpoint } from "../../net";

export type AuthMode = "login" | "register";

export const maxCharacterSlots = 3;

export interface LobbyQueue {
  readonly character: CharacterSummary;
  /** The pending entry's ticket; position, length and wait follow the polls, `pollAfterMs` stays the first. */
  readonly queued: QueueTicket;
}

export interface EndpointNotice {
  readonly text: string;
  readonly tone: "info" | "warning";
}

export interface LobbyState {
  readonly authMode: AuthMode;
  readonly username: string;
  readonly password: string;
  readonly authBusy: boolean;
  readonly accessToken: string | null;
  readonly account: Account | null;
  readonly characters: readonly CharacterSummary[];
  readonly activeCharacterId: string | null;
  readonly newName: string;
  readonly newRival: string;
  readonly newAvatar: AvatarPreset;
  readonly creating: boolean;
  readonly deleteTarget: CharacterSummary | null;
  readonly deleteConfirm: string;
  readonly deleting: boolean;
  readonly enteringCharacterId: string | null;
  readonly preferredChannel: number;
  readonly queue: LobbyQueue | null;
  readonly serverStatus: ServerStatus | null;
  readonly statusLoading: boolean;
  readonly endpoint: ServerEndpoint;
  readonly overrideSaved: boolean;
  readonly editorOpen: boolean;
  readonly httpField: string;
  readonly wsField: string;
  readonly editorNotice: EndpointNotice | null;
}

export function initialLobbyState(endpoint: ServerEndpoint, overrideSaved: boolean): LobbyState {
  return {
    authMode: "login",
    username: "",
    password: "",
    authBusy: false,
    accessToken: null,
    account: null,
    characters: [],
    activeCharacterId: null,
    newName: "",
    newRival: defaultRivalName,
    newAvatar: "red_male",
    creating: false,
    deleteTarget: null,
    deleteConfirm: "",
    deleting: false,
    enteringCharacterId: null,
    preferredChannel: 1,
    queue: null,
    serverStatus: null,
    statusLoading: false,
    endpoint,
    overrideSaved,
    editorOpen: false,
    httpField: endpoint.httpBaseUrl,
    wsField: endpoint.wsBaseUrl,
    editorNotice: null,
  };
}

/** The preferred channel typed into its field: 1 to 99, anything that is not a number reads as 1. */
export function clampPreferredChannel(text: string): number {
  const value = Number.parseInt(text, 10);
  if (!Number.isFinite(value)) return 1;
  return Math.min(99, Math.max(1, value));
}

/** The deletion is confirmed by the name itself; blanks around it do not count, letter case does. */
export function deleteConfirmationMatches(field: string, name: string): boolean {
  return field.trim() === name;
}

/** The rival name sent on creation: the trimmed field, or the default when it is empty. */
export function rivalNameToSend(field: string): string {
  const trimmed = field.trim();
  return trimmed === "" ? defaultRivalName : trimmed;
}

/** The polling interval of a queue: the first ticket's, at least one second. */
export function queuePollIntervalMs(queued: QueueTicket): number {
  return Math.max(1_000, queued.pollAfterMs);
}

export function sameEndpoint(a: ServerEndpoint, b: ServerEndpoint): boolean {
  return a.httpBaseUrl === b.httpBaseUrl && a.wsBaseUrl === b.wsBaseUrl;
}
