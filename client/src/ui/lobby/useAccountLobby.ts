// The lobby's steps: sign-in and registration, the endpoint editor, server status,
// characters, the login queue and world entry. The shell calls this hook, keeps its
// state and hands the result to `AccountLobby`.
import { type FormEvent, useCallback, useEffect, useMemo, useRef, useState } from "react";
import { formatRomExtractorError } from "../../bridge";
import { type AvatarPreset, type CharacterSummary, defaultRivalName } from "../../contract";
import { mapBundleCache } from "../../map";
import {
  clearServerEndpointOverride,
  defaultServerEndpoint,
  GameQueuePendingError,
  loadServerEndpointOverride,
  normalizeServerEndpoint,
  resolveServerEndpoint,
  saveServerEndpointOverride,
  type ServerEndpoint,
  type ToastTone,
} from "../../net";
import { createStaleGuard } from "../common";
import { defaultLobbyServices, type LobbyServices } from "./lobbyServices";
import {
  type AuthMode,
  clampPreferredChannel,
  deleteConfirmationMatches,
  type EndpointNotice,
  initialLobbyState,
  type LobbyState,
  queuePollIntervalMs,
  rivalNameToSend,
  sameEndpoint,
} from "./lobbyState";

export const characterDeletedToast = "角色已永久删除并释放槽位与昵称。";
export const queueExpiredText = "登录排队票据已过期，请重新进入。";

export interface WorldEntryRequest {
  readonly accessToken: string;
  readonly character: CharacterSummary;
  readonly preferredChannelId: number;
  /** Only for an entry made from the login queue. */
  readonly queueTicketId?: string;
}

export interface AccountLobbyHost {
  /** The shell's error banner; null clears it. */
  setErrorBanner(text: string | null): void;
  clearDuplicateLoginNotice(): void;
  clearToast(): void;
  showToast(text: string, tone: ToastTone): void;
  /** Starts the world session; raises `GameQueuePendingError` while the server is full. */
  enterWorld(request: WorldEntryRequest): Promise<void>;
  /** Leaves the world as "存盘返回选角" does. */
  leaveWorld(): void;
}

export interface AccountLobbyController {
  readonly state: LobbyState;
  readonly signedIn: boolean;
  onAuthModeChange(mode: AuthMode): void;
  onUsernameChange(text: string): void;
  onPasswordChange(text: string): void;
  onSubmitAuth(event?: FormEvent): void;
  onToggleEndpointEditor(): void;
  onHttpFieldChange(text: string): void;
  onWsFieldChange(text: string): void;
  onSaveEndpoint(event?: FormEvent): void;
  onResetEndpoint(): void;
  onRefreshServerStatus(): void;
  onPreferredChannelChange(channelId: number): void;
  onPreferredChannelTextChange(text: string): void;
  onSignOut(): void;
  onEnterWorld(character: CharacterSummary): void;
  onCancelQueue(): void;
  onNewNameChange(text: string): void;
  onNewRivalChange(text: string): void;
  onNewAvatarChange(avatar: AvatarPreset): void;
  onSubmitCreate(event?: FormEvent): void;
  onOpenDelete(character: CharacterSummary): void;
  onCloseDelete(): void;
  onDeleteConfirmChange(text: string): void;
  onSubmitDelete(event?: FormEvent): void;
  /** Reads the characters again; failures are ignored. */
  refreshCharactersQuietly(): void;
}

function errorMessage(error: unknown): string {
  return error instanceof Error ? error.message : String(error);
}

function switchedNotice(endpoint: ServerEndpoint): EndpointNotice {
  return { text: "已切换服务器地址：" + endpoint.httpBaseUrl + "（" + endpoint.wsBaseUrl + "）", tone: "info" };
}

/** The address could not be kept: say which one the next request really goes to. */
function unchangedNotice(resolved: ServerEndpoint): EndpointNotice {
  return {
    text: "无法在本机保存服务器地址，后续请求仍将连接：" + resolved.httpBaseUrl + "（" + resolved.wsBaseUrl + "）",
    tone: "warning",
  };
}

function startingEndpoint(): { endpoint: ServerEndpoint; overrideSaved: boolean } {
  const override = loadServerEndpointOverride();
  return override !== undefined
    ? { endpoint: override, overrideSaved: true }
    : { endpoint: resolveServerEndpoint(), overrideSaved: false };
}

export function useAccountLobby(
  host: AccountLobbyHost,
  services: LobbyServices = defaultLobbyServices,
): AccountLobbyController {
  const [state, setState] = useState<LobbyState>(() => {
    const start = startingEndpoint();
    return initialLobbyState(start.endpoint, start.overrideSaved);
  });
  const hostRef = useRef(host);
  hostRef.current = host;
  const servicesRef = useRef(services);
  servicesRef.current = services;
  // Values async steps must read as they are now, not as they were when the step began.
  const latest = useRef(state);
  latest.current = state;
  const tokenRef = useRef<string | null>(null);
  const enteringRef = useRef(false);
  const busyRef = useRef({ auth: false, create: false, delete: false });
  const statusGuard = useMemo(() => createStaleGuard(), []);

  const update = useCallback((change: Partial<LobbyState> | ((previous: LobbyState) => Partial<LobbyState>)) => {
    setState((previous) => ({ ...previous, ...(typeof change === "function" ? change(previous) : change) }));
  }, []);

  const refreshCharacters = useCallback(
    async (token: string) => {
      const answer = await servicesRef.current.listCharacters(token);
      if (tokenRef.current !== token) return;
      update({ account: answer.account, characters: answer.characters, activeCharacterId: answer.activeCharacterId });
    },
    [update],
  );

  const refreshCharactersQuietly = useCallback(() => {
    const token = tokenRef.current;
    if (token !== null) refreshCharacters(token).catch(() => undefined);
  }, [refreshCharacters]);

  const onSubmitAuth = (event?: FormEvent) => {
    event?.preventDefault();
    if (busyRef.current.auth) return;
    const { authMode, username, password } = latest.current;
    hostRef.current.setErrorBanner(null);
    hostRef.current.clearDuplicateLoginNotice();
    busyRef.current.auth = true;
    update({ authBusy: true });
    void (async () => {
      try {
        const call = authMode === "register" ? servicesRef.current.registerAccount : servicesRef.current.loginAccount;
        const answer = await call({ username, password });
        tokenRef.current = answer.accessToken;
        update({
          accessToken: answer.accessToken,
          account: answer.account,
          characters: answer.characters,
          activeCharacterId: null,
          password: "",
        });
        await refreshCharacters(answer.accessToken);
      } catch (error) {
        hostRef.current.setErrorBanner(errorMessage(error));
      } finally {
        busyRef.current.auth = false;
        update({ authBusy: false });
      }
    })();
  };

  const onRefreshServerStatus = useCallback(() => {
    const current = statusGuard.begin();
    update({ statusLoading: true });
    servicesRef.current.fetchServerStatus().then(
      (serverStatus) => {
        if (current()) update({ serverStatus, statusLoading: false });
      },
      () => {
        if (current()) update({ serverStatus: null, statusLoading: false });
      },
    );
  }, [statusGuard, update]);

  const onSaveEndpoint = (event?: FormEvent) => {
    event?.preventDefault();
    hostRef.current.setErrorBanner(null);
    update({ editorNotice: null });
    const { httpField, wsField } = latest.current;
    let wanted: ServerEndpoint;
    try {
      wanted = normalizeServerEndpoint(httpField, wsField);
    } catch (error) {
      hostRef.current.setErrorBanner(formatRomExtractorError(error));
      return;
    }
    try {
      saveServerEndpointOverride(httpField, wsField);
    } catch {
      // A refused write leaves whatever was stored; the notice below tells what is in use.
    }
    mapBundleCache.clear();
    const resolved = resolveServerEndpoint();
    const kept = sameEndpoint(resolved, wanted);
    update({
      endpoint: resolved,
      overrideSaved: loadServerEndpointOverride() !== undefined,
      httpField: resolved.httpBaseUrl,
      wsField: resolved.wsBaseUrl,
      editorNotice: kept ? switchedNotice(resolved) : unchangedNotice(resolved),
    });
    // The status held belongs to the server used before.
    onRefreshServerStatus();
  };

  const onResetEndpoint = () => {
    hostRef.current.setErrorBanner(null);
    clearServerEndpointOverride();
    mapBundleCache.clear();
    const defaults = defaultServerEndpoint();
    const resolved = resolveServerEndpoint();
    const reset = sameEndpoint(resolved, defaults);
    update({
      endpoint: resolved,
      overrideSaved: !reset,
      httpField: resolved.httpBaseUrl,
      wsField: resolved.wsBaseUrl,
      editorNotice: reset
        ? { text: "已恢复默认服务器地址：" + defaults.httpBaseUrl, tone: "info" }
        : unchangedNotice(resolved),
    });
    onRefreshServerStatus();
  };

  const enterWorld = useCallback(
    (character: CharacterSummary, queueTicketId?: string) => {
      const token = tokenRef.current;
      if (token === null || enteringRef.current) return;
      const lobbyHost = hostRef.current;
      lobbyHost.setErrorBanner(null);
      lobbyHost.clearDuplicateLoginNotice();
      lobbyHost.clearToast();
      enteringRef.current = true;
      update({ enteringCharacterId: character.id });
      const request: WorldEntryRequest = {
        accessToken: token,
        character,
        preferredChannelId: latest.current.preferredChannel,
        ...(queueTicketId === undefined ? {} : { queueTicketId }),
      };
      void (async () => {
        try {
          await hostRef.current.enterWorld(request);
          if (tokenRef.current !== token) {
            // Signed out while entering: the new session belongs to nobody.
            hostRef.current.leaveWorld();
            return;
          }
          update({ queue: null });
        } catch (error) {
          if (tokenRef.current !== token) return;
          if (error instanceof GameQueuePendingError) update({ queue: { character, queued: error.queued } });
          else hostRef.current.setErrorBanner(errorMessage(error));
        } finally {
          enteringRef.current = false;
          update({ enteringCharacterId: null });
        }
      })();
    },
    [update],
  );

  // Queue polling: one loop per ticket and token; each answer schedules the next poll.
  const queueTicketId = state.queue?.queued.ticketId ?? null;
  const accessToken = state.accessToken;
  useEffect(() => {
    const queue = latest.current.queue;
    if (queueTicketId === null || accessToken === null || queue === null) return;
    const intervalMs = queuePollIntervalMs(queue.queued);
    let live = true;
    let timer: ReturnType<typeof setTimeout> | undefined;
    const schedule = () => {
      timer = setTimeout(poll, intervalMs);
    };
    const poll = () => {
      servicesRef.current.fetchQueueTicket(accessToken, queueTicketId).then(
        (answer) => {
          if (!live || latest.current.queue?.queued.ticketId !== queueTicketId) return;
          if (answer.status === "ready") {
            live = false;
            update({ queue: null });
            enterWorld(queue.character, queueTicketId);
          } else if (answer.status === "expired") {
            live = false;
            update({ queue: null });
            hostRef.current.setErrorBanner(queueExpiredText);
          } else {
            update((previous) =>
              previous.queue === null
                ? {}
                : {
                    queue: {
                      character: previous.queue.character,
                      queued: {
                        ...previous.queue.queued,
                        position: answer.position,
                        queueLength: answer.queueLength,
                        estimatedWaitSeconds: answer.estimatedWaitSeconds,
                      },
                    },
                  },
            );
            schedule();
          }
        },
        () => {
          if (live) schedule();
        },
      );
    };
    schedule();
    return () => {
      live = false;
      if (timer !== undefined) clearTimeout(timer);
    };
  }, [queueTicketId, accessToken, enterWorld, update]);

  const onCancelQueue = () => {
    const token = tokenRef.current;
    const queue = latest.current.queue;
    if (token !== null && queue !== null) void servicesRef.current.cancelQueueTicket(token, queue.queued.ticketId);
    update({ queue: null });
  };

  const onSignOut = () => {
    const token = tokenRef.current;
    const queue = latest.current.queue;
    // The ticket is the old account's: cancel it with that account's token before forgetting it.
    if (token !== null && queue !== null) void servicesRef.current.cancelQueueTicket(token, queue.queued.ticketId);
    hostRef.current.leaveWorld();
    tokenRef.current = null;
    update({
      accessToken: null,
      account: null,
      characters: [],
      activeCharacterId: null,
      queue: null,
      deleteTarget: null,
      deleteConfirm: "",
      enteringCharacterId: null,
    });
  };

  const onSubmitCreate = (event?: FormEvent) => {
    event?.preventDefault();
    const token = tokenRef.current;
    if (token === null || busyRef.current.create) return;
    const { newName, newRival, newAvatar } = latest.current;
    hostRef.current.setErrorBanner(null);
    busyRef.current.create = true;
    update({ creating: true });
    void (async () => {
      try {
        await servicesRef.current.createCharacter(token, {
          name: newName,
          avatarPreset: newAvatar,
          rivalName: rivalNameToSend(newRival),
          startingRegion: "kanto",
        });
        if (tokenRef.current !== token) return;
        update({ newName: "", newRival: defaultRivalName });
        await refreshCharacters(token);
      } catch (error) {
        if (tokenRef.current === token) hostRef.current.setErrorBanner(errorMessage(error));
      } finally {
        busyRef.current.create = false;
        update({ creating: false });
      }
    })();
  };

  const onSubmitDelete = (event?: FormEvent) => {
    event?.preventDefault();
    const token = tokenRef.current;
    const { deleteTarget, deleteConfirm } = latest.current;
    if (token === null || deleteTarget === null || busyRef.current.delete) return;
    if (!deleteConfirmationMatches(deleteConfirm, deleteTarget.name)) return;
    hostRef.current.setErrorBanner(null);
    busyRef.current.delete = true;
    update({ deleting: true });
    void (async () => {
      try {
        const answer = await servicesRef.current.deleteCharacter(token, deleteTarget.id, deleteConfirm.trim());
        if (tokenRef.current !== token) return;
        update({ characters: answer.remainingCharacters, deleteTarget: null, deleteConfirm: "" });
        hostRef.current.showToast(characterDeletedToast, "info");
      } catch (error) {
        if (tokenRef.current === token) hostRef.current.setErrorBanner(errorMessage(error));
      } finally {
        busyRef.current.delete = false;
        update({ deleting: false });
      }
    })();
  };

  return {
    state,
    signedIn: state.accessToken !== null && state.account !== null,
    onAuthModeChange: (authMode) => update({ authMode }),
    onUsernameChange: (username) => update({ username }),
    onPasswordChange: (password) => update({ password }),
    onSubmitAuth,
    onToggleEndpointEditor: () => update((previous) => ({ editorOpen: !previous.editorOpen, editorNotice: null })),
    onHttpFieldChange: (httpField) => update({ httpField, wsField: "" }),
    onWsFieldChange: (wsField) => update({ wsField }),
    onSaveEndpoint,
    onResetEndpoint,
    onRefreshServerStatus,
    onPreferredChannelChange: (preferredChannel) => update({ preferredChannel }),
    onPreferredChannelTextChange: (text) => update({ preferredChannel: clampPreferredChannel(text) }),
    onSignOut,
    onEnterWorld: (character) => enterWorld(character),
    onCancelQueue,
    onNewNameChange: (newName) => update({ newName }),
    onNewRivalChange: (newRival) => update({ newRival }),
    onNewAvatarChange: (newAvatar) => update({ newAvatar }),
    onSubmitCreate,
    onOpenDelete: (deleteTarget) => update({ deleteTarget, deleteConfirm: "" }),
    onCloseDelete: () => update({ deleteTarget: null, deleteConfirm: "" }),
    onDeleteConfirmChange: (deleteConfirm) => update({ deleteConfirm }),
    onSubmitDelete,
    refreshCharactersQuietly,
  };
}
