// The social and guild overviews of the character in the world, and the social
// preferences the settings window changes.
import { useCallback, useEffect, useRef, useState } from "react";
import type { GuildOverview, SocialOverview, SocialPreferences } from "../../contract";
import type { ToastTone } from "../../net";
import { createStaleGuard } from "../common";
import type { ShellServices } from "./shellServices";

export const socialPreferencesSavedText = "已更新角色级防打扰拦截偏好（服务端持久化生效）";
export const socialPreferencesFailedText = "更新防打扰偏好失败";

export interface SocialOverviews {
  readonly socialOverview: SocialOverview | null;
  readonly guildOverview: GuildOverview | null;
  setSocialOverview(overview: SocialOverview): void;
  setGuildOverview(overview: GuildOverview): void;
  refresh(): void;
  updatePreferences(patch: Partial<SocialPreferences>): void;
}

export interface SocialOverviewDeps {
  readonly accessToken: string | null;
  readonly characterId: string | null;
  readonly services: ShellServices;
  readonly showToast: (text: string, tone: ToastTone) => void;
  /** Without a token or a character the social and guild windows close. */
  readonly onSignedOutOfWorld: () => void;
}

function errorMessage(error: unknown, fallback: string): string {
  return error instanceof Error && error.message !== "" ? error.message : fallback;
}

/** The preferences with the patches still waiting for the server laid over them, in order. */
function withPending(base: SocialPreferences, pending: readonly Partial<SocialPreferences>[]): SocialPreferences {
  return pending.reduce<SocialPreferences>((merged, patch) => ({ ...merged, ...patch }), base);
}

export function useSocialOverviews(deps: SocialOverviewDeps): SocialOverviews {
  const [socialOverview, setSocialOverviewState] = useState<SocialOverview | null>(null);
  const [guildOverview, setGuildOverview] = useState<GuildOverview | null>(null);
  const depsRef = useRef(deps);
  depsRef.current = deps;
  const [guard] = useState(createStaleGuard);
  const socialRef = useRef(socialOverview);
  socialRef.current = socialOverview;

  // Preference updates go out one after another. `confirmed` is what the server said last;
  // the shown preferences are it with the waiting patches laid over, so a failed update
  // takes back only its own change.
  const preferenceQueue = useRef({
    generation: 0,
    tail: Promise.resolve(),
    confirmed: null as SocialPreferences | null,
    pending: [] as Partial<SocialPreferences>[],
  });

  const showPreferences = useCallback(() => {
    const { confirmed, pending } = preferenceQueue.current;
    if (confirmed === null) return;
    const preferences = withPending(confirmed, pending);
    setSocialOverviewState((overview) => (overview === null ? overview : { ...overview, preferences }));
  }, []);

  /** A fresh overview from the server; patches still waiting stay shown over it. */
  const setSocialOverview = useCallback((overview: SocialOverview) => {
    const queue = preferenceQueue.current;
    queue.confirmed = overview.preferences;
    setSocialOverviewState({ ...overview, preferences: withPending(overview.preferences, queue.pending) });
  }, []);

  const refresh = useCallback(() => {
    const { accessToken, characterId, services } = depsRef.current;
    if (accessToken === null || characterId === null) return;
    const current = guard.begin();
    Promise.all([services.fetchSocialOverview(accessToken, characterId), services.fetchGuildOverview(accessToken, characterId)]).then(
      ([social, guild]) => {
        if (!current()) return;
        setSocialOverview(social);
        setGuildOverview(guild);
      },
      () => undefined,
    );
  }, [guard, setSocialOverview]);

  const { accessToken, characterId } = deps;
  useEffect(() => {
    if (accessToken === null || characterId === null) {
      guard.invalidate();
      const queue = preferenceQueue.current;
      queue.generation += 1;
      queue.confirmed = null;
      queue.pending = [];
      setSocialOverviewState(null);
      setGuildOverview(null);
      depsRef.current.onSignedOutOfWorld();
      return;
    }
    refresh();
  }, [accessToken, characterId, guard, refresh]);

  const updatePreferences = useCallback(
    (patch: Partial<SocialPreferences>) => {
      const { accessToken: token, characterId: character, services, showToast } = depsRef.current;
      if (token === null || character === null) return;
      const queue = preferenceQueue.current;
      const generation = queue.generation;
      const held = socialRef.current;
      if (queue.pending.length === 0 && held !== null) queue.confirmed = held.preferences;
      queue.pending.push(patch);
      showPreferences();

      const settle = (confirmed: SocialPreferences | null) => {
        if (queue.generation !== generation) return false;
        queue.pending.shift();
        if (confirmed !== null) queue.confirmed = confirmed;
        showPreferences();
        return true;
      };
      const send = async () => {
        if (queue.generation !== generation) return;
        let preferences: SocialPreferences;
        try {
          preferences = await services.updateSocialPreferences(token, character, patch);
        } catch (error: unknown) {
          if (settle(null)) showToast(errorMessage(error, socialPreferencesFailedText), "warning");
          return;
        }
        if (settle(preferences)) showToast(socialPreferencesSavedText, "success");
      };
      // The next update waits for this one however it ends.
      queue.tail = queue.tail.then(send).catch(() => undefined);
    },
    [showPreferences],
  );

  return { socialOverview, guildOverview, setSocialOverview, setGuildOverview, refresh, updatePreferences };
}
