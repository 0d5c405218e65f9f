import { act, renderHook } from "@testing-library/react";
import { describe, expect, it, vi } from "vitest";
import { type SocialOverview, type SocialPreferences, SocialOverview as SocialOverviewRecord } from "../../../src/contract";
import type { ShellServices } from "../../../src/ui/shell";
import {
  socialPreferencesFailedText,
  socialPreferencesSavedText,
  useSocialOverviews,
} from "../../../src/ui/shell/useSocialOverviews";
import { guildOverview, ids, socialOverview } from "../../contract/fixtures";
import { type Deferred, deferred } from "../../support/deferred";

const none: SocialPreferences = { autoRejectFriendRequests: false, autoRejectGuildInvites: false, autoRejectDuelRequests: false };

function overviewWith(preferences: SocialPreferences): SocialOverview {
  return { ...SocialOverviewRecord.parse(socialOverview()), preferences };
}

function setup(firstOverviews: readonly Promise<SocialOverview>[] = []) {
  const updates: { patch: Partial<SocialPreferences>; answer: Deferred<SocialPreferences> }[] = [];
  const socialAnswers = [...firstOverviews];
  const services = {
    fetchSocialOverview: vi.fn(() => socialAnswers.shift() ?? Promise.resolve(overviewWith(none))),
    fetchGuildOverview: vi.fn(async () => guildOverview()),
    updateSocialPreferences: vi.fn((_token: string, _character: string, patch: Partial<SocialPreferences>) => {
      const answer = deferred<SocialPreferences>();
      updates.push({ patch, answer });
      return answer.promise;
    }),
  } as unknown as ShellServices;
  const showToast = vi.fn();
  const onSignedOutOfWorld = vi.fn();
  const hook = renderHook(
    (props: { token: string | null; character: string | null }) =>
      useSocialOverviews({ accessToken: props.token, characterId: props.character, services, showToast, onSignedOutOfWorld }),
    { initialProps: { token: "token-1" as string | null, character: ids.character as string | null } },
  );
  return { ...hook, services, updates, showToast, onSignedOutOfWorld };
}

const flush = () => act(async () => undefined);

describe("social overviews", () => {
  it("load both overviews together and drop an answer a newer load superseded", async () => {
    const slow = deferred<SocialOverview>();
    const view = setup([slow.promise, Promise.resolve(overviewWith({ ...none, autoRejectDuelRequests: true }))]);
    act(() => view.result.current.refresh());
    await flush();
    expect(view.result.current.socialOverview?.preferences.autoRejectDuelRequests).toBe(true);
    slow.resolve(overviewWith(none));
    await flush();
    expect(view.result.current.socialOverview?.preferences.autoRejectDuelRequests).toBe(true);
    expect(view.result.current.guildOverview).not.toBeNull();
    expect(view.services.fetchGuildOverview).toHaveBeenCalledTimes(2);
  });

  it("clear both overviews and close the windows without a character", async () => {
    const view = setup();
    await flush();
    view.rerender({ token: "token-1", character: null });
    expect(view.result.current.socialOverview).toBeNull();
    expect(view.result.current.guildOverview).toBeNull();
    expect(view.onSignedOutOfWorld).toHaveBeenCalledOnce();
  });

  it("send two quick preference updates one after another; the first failing takes back only its own change", async () => {
    const view = setup();
    await flush();
    act(() => view.result.current.updatePreferences({ autoRejectFriendRequests: true }));
    act(() => view.result.current.updatePreferences({ autoRejectGuildInvites: true }));
    await flush();
    // Both show at once, but only the first is on its way.
    expect(view.result.current.socialOverview?.preferences).toEqual({ ...none, autoRejectFriendRequests: true, autoRejectGuildInvites: true });
    expect(view.updates.map((update) => update.patch)).toEqual([{ autoRejectFriendRequests: true }]);

    view.updates[0]!.answer.reject(new Error("服务器繁忙"));
    await flush();
    expect(view.result.current.socialOverview?.preferences).toEqual({ ...none, autoRejectGuildInvites: true });
    expect(view.showToast).toHaveBeenLastCalledWith("服务器繁忙", "warning");
    expect(view.updates.map((update) => update.patch)).toEqual([{ autoRejectFriendRequests: true }, { autoRejectGuildInvites: true }]);

    view.updates[1]!.answer.resolve({ ...none, autoRejectGuildInvites: true });
    await flush();
    expect(view.result.current.socialOverview?.preferences).toEqual({ ...none, autoRejectGuildInvites: true });
    expect(view.showToast).toHaveBeenLastCalledWith(socialPreferencesSavedText, "success");
  });

  it("a failure without a message shows the fixed warning and restores the previous preferences", async () => {
    const view = setup();
    await flush();
    act(() => view.result.current.updatePreferences({ autoRejectDuelRequests: true }));
    await flush();
    view.updates[0]!.answer.reject(new Error(""));
    await flush();
    expect(view.result.current.socialOverview?.preferences).toEqual(none);
    expect(view.showToast).toHaveBeenLastCalledWith(socialPreferencesFailedText, "warning");
  });

  it("an overview loaded while an update waits keeps the waiting change shown", async () => {
    const view = setup();
    await flush();
    act(() => view.result.current.updatePreferences({ autoRejectDuelRequests: true }));
    await flush();
    act(() => view.result.current.setSocialOverview(overviewWith({ ...none, autoRejectFriendRequests: true })));
    expect(view.result.current.socialOverview?.preferences).toEqual({ ...none, autoRejectFriendRequests: true, autoRejectDuelRequests: true });
    view.updates[0]!.answer.reject(new Error("x"));
    await flush();
    expect(view.result.current.socialOverview?.preferences).toEqual({ ...none, autoRejectFriendRequests: true });
  });
});
