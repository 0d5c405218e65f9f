// Everything the shell asks of the game server; tests hand in fakes.
import { enterWorldSession, fetchGuildOverview, fetchSocialOverview, updateSocialPreferences } from "../../net";
import { defaultLobbyServices, type LobbyServices } from "../lobby";

export interface ShellServices extends LobbyServices {
  readonly enterWorldSession: typeof enterWorldSession;
  readonly fetchSocialOverview: typeof fetchSocialOverview;
  readonly fetchGuildOverview: typeof fetchGuildOverview;
  readonly updateSocialPreferences: typeof updateSocialPreferences;
}

export const defaultShellServices: ShellServices = {
  ...defaultLobbyServices,
  enterWorldSession,
  fetchSocialOverview,
  fetchGuildOverview,
  updateSocialPreferences,
};
