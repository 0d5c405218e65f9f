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

export function useSocialOverviews(deps: SocialOverviewDeps): SocialOverviews {
  const [socialOverview, setSocialOverview] = useState<SocialOverview | null>(null);
  const [guildOverview, setGuildOverview] = useState<GuildOverview | null>(null);
  const depsRef = useRef(deps);
  depsRef.current = deps;
  const [guard] = useState(createStaleGuard);
  const socialRef = useRef(socialOverview);
  socialRef.current = socialOverview;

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
  }, [guard]);

  const { accessToken, characterId } = deps;
  useEffect(() => {
    if (accessToken === null || characterId === null) {
      guard.invalidate();
      setSocialOverview(null);
      setGuildOverview(null);
      depsRef.current.onSignedOutOfWorld();
      return;
    }
    refresh();
  }, [accessToken, characterId, guard, refresh]);

  const updatePreferences = useCallback((patch: Partial<SocialPreferences>) => {
    const { accessToken: token, characterId: character, services, showToast } = depsRef.current;
    const held = socialRef.current;
    if (token === null || character === null) return;
    const previous = held?.preferences;
    if (held !== null) setSocialOverview({ ...held, preferences: { ...held.preferences, ...patch } });
    services.updateSocialPreferences(token, character, patch).then(
      (preferences) => {
        setSocialOverview((overview) => (overview === null ? overview : { ...overview, preferences }));
        showToast(socialPreferencesSavedText, "success");
      },
      (error: unknown) => {
        if (previous !== undefined) {
          setSocialOverview((overview) => (overview === null ? overview : { ...overview, preferences: previous }));
        }
        showToast(errorMessage(error, socialPreferencesFailedText), "warning");
      },
    );
  }, []);

  return { socialOverview, guildOverview, setSocialOverview, setGuildOverview, refresh, updatePreferences };
}
