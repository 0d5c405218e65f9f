import { useEffect, useRef } from "react";
import { fetchMapChannels } from "../../net";
import { runGuarded, useStaleGuard } from "../common";
import type { WorldViewProps } from "./worldViewProps";

type ChannelListInputs = Pick<
  WorldViewProps,
  "accessToken" | "snapshot" | "onChannelListChange" | "onChannelSwitchFieldChange"
>;

/**
 * Reloads the map's channel list whenever the token, the map or the channel
 * changes, and puts the switch field on the current channel. An answer that a
 * later change superseded is dropped; a failed load is silent.
 */
export function useMapChannelList({ accessToken, snapshot, onChannelListChange, onChannelSwitchFieldChange }: ChannelListInputs): void {
  const guard = useStaleGuard();
  const callbacks = useRef({ onChannelListChange, onChannelSwitchFieldChange });
  callbacks.current = { onChannelListChange, onChannelSwitchFieldChange };
  const { mapId, channelId } = snapshot;

  useEffect(() => {
    if (!accessToken || !mapId) return;
    callbacks.current.onChannelSwitchFieldChange(channelId || 1);
    runGuarded(guard, () => fetchMapChannels(accessToken, mapId), {
      onValue: (list) => callbacks.current.onChannelListChange(list.channels),
      onError: () => {},
    });
    return () => guard.invalidate();
  }, [accessToken, mapId, channelId, guard]);
}
