import type { SettingsPageId } from "../../contract";
import type { HudIconKind } from "../../media";

export const settingsPageIcons: Readonly<Record<SettingsPageId, HudIconKind>> = {
  video: "pc",
  sound: "sound",
  control: "settings",
  gameplay: "battle",
  other: "info",
  language: "dex",
  chat: "chat",
  utilities: "reset",
  interface: "channel",
  integrations: "lock",
};
