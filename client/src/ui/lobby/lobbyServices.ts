// The game-server calls the lobby makes; tests hand in fakes.
import {
  cancelQueueTicket,
  createCharacter,
  deleteCharacter,
  fetchQueueTicket,
  fetchServerStatus,
  listCharacters,
  loginAccount,
  registerAccount,
} from "../../net";

export interface LobbyServices {
  readonly registerAccount: typeof registerAccount;
  readonly loginAccount: typeof loginAccount;
  readonly listCharacters: typeof listCharacters;
  readonly createCharacter: typeof createCharacter;
  readonly deleteCharacter: typeof deleteCharacter;
  readonly fetchServerStatus: typeof fetchServerStatus;
  readonly fetchQueueTicket: typeof fetchQueueTicket;
  readonly cancelQueueTicket: typeof cancelQueueTicket;
}

export const defaultLobbyServices: LobbyServices = {
  registerAccount,
  loginAccount,
  listCharacters,
  createCharacter,
  deleteCharacter,
  fetchServerStatus,
  fetchQueueTicket,
  cancelQueueTicket,
};
