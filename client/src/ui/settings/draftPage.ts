import type { ClientSettings } from "../../contract";

export type SettingsGroup = Exclude<keyof ClientSettings, "version">;

/** Writes a patch of one group into the settings draft. */
export type UpdateSettingsGroup = <G extends SettingsGroup>(group: G, patch: Partial<ClientSettings[G]>) => void;

/** What every page that edits the settings draft is given. */
export interface DraftPageProps {
  readonly draft: ClientSettings;
  readonly update: UpdateSettingsGroup;
}
