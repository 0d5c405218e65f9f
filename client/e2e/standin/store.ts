import { randomUUID } from "node:crypto";
import type {
  AccountRole,
  CharacterSummary,
  GuildRole,
  PokedexEntry,
  SocialPreferences,
} from "../../src/contract";

export interface AccountRow {
  readonly id: string;
  readonly username: string;
  readonly password: string;
  role: AccountRole;
  readonly createdAt: string;
}

export interface FriendRequestRow {
  readonly requestId: string;
  readonly fromId: string;
  readonly toId: string;
  readonly createdAtIso: string;
}

export interface BlockRow {
  readonly reason: string;
  readonly createdAtIso: string;
}

export interface GuildMemberRow {
  role: GuildRole;
  readonly joinedAtIso: string;
}

export interface GuildRow {
  readonly id: string;
  readonly name: string;
  readonly tag: string;
  motto: string;
  leaderId: string;
  readonly maxMembers: number;
  readonly createdAtIso: string;
  readonly members: Map<string, GuildMemberRow>;
}

export interface GuildInviteRow {
  readonly inviteId: string;
  readonly guildId: string;
  readonly inviterId: string;
  readonly inviteeId: string;
  readonly createdAtIso: string;
  readonly expiresAtIso: string;
}

export interface TrainerCardRow {
  motto: string;
  favoriteSpeciesId: number | null;
}

export interface QueueTicketRow {
  readonly ticketId: string;
  readonly accountId: string;
  readonly characterId: string;
  readonly preferredChannelId: number;
  position: number;
  queueLength: number;
  expired: boolean;
}

/** Settings of the world that tests may change while the stand-in runs. */
export interface WorldSettings {
  /** Players ahead of a new entrant; 0 lets everybody in at once. */
  queueAhead: number;
  pollAfterMs: number;
  channelCount: number;
  maxClientsPerChannel: number;
  devToolsEnabled: boolean;
}

/** All data of the stand-in, in memory, for one run. */
export class StandinStore {
  readonly accounts = new Map<string, AccountRow>();
  readonly tokens = new Map<string, string>();
  readonly characters = new Map<string, CharacterSummary>();
  readonly pokedex = new Map<string, Map<number, PokedexEntry>>();
  readonly trainerCards = new Map<string, TrainerCardRow>();
  readonly preferences = new Map<string, SocialPreferences>();
  /** Friendship of two characters, keyed by `pairKey`, with the time it began. */
  readonly friendships = new Map<string, string>();
  readonly friendRequests = new Map<string, FriendRequestRow>();
  /** Blocks by the blocking character, then by the blocked one. */
  readonly blocks = new Map<string, Map<string, BlockRow>>();
  readonly guilds = new Map<string, GuildRow>();
  readonly guildInvites = new Map<string, GuildInviteRow>();
  readonly queueTickets = new Map<string, QueueTicketRow>();
  readonly world: WorldSettings = {
    queueAhead: 0,
    pollAfterMs: 1000,
    channelCount: 3,
    maxClientsPerChannel: 60,
    devToolsEnabled: false,
  };
  readonly startingGold = 3000;
  readonly guildCreateCostGold = 1000;
  readonly accessTokenLifetimeSeconds = 3600;

  now(): Date {
    return new Date();
  }

  nowIso(): string {
    return this.now().toISOString();
  }

  newId(): string {
    return randomUUID();
  }

  issueToken(accountId: string): string {
    const token = `standin-${randomUUID()}`;
    this.tokens.set(token, accountId);
    return token;
  }

  accountByUsername(username: string): AccountRow | undefined {
    const wanted = username.toLowerCase();
    for (const account of this.accounts.values()) {
      if (account.username.toLowerCase() === wanted) return account;
    }
    return undefined;
  }

  charactersOf(accountId: string): CharacterSummary[] {
    return [...this.characters.values()]
      .filter((character) => character.accountId === accountId)
      .sort((a, b) => a.slotIndex - b.slotIndex);
  }

  characterByName(name: string): CharacterSummary | undefined {
    const wanted = name.toLowerCase();
    for (const character of this.characters.values()) {
      if (character.name.toLowerCase() === wanted) return character;
    }
    return undefined;
  }

  preferencesOf(characterId: string): SocialPreferences {
    let preferences = this.preferences.get(characterId);
    if (preferences === undefined) {
      preferences = { autoRejectFriendRequests: false, autoRejectGuildInvites: false, autoRejectDuelRequests: false };
      this.preferences.set(characterId, preferences);
    }
    return preferences;
  }

  trainerCardOf(characterId: string): TrainerCardRow {
    let card = this.trainerCards.get(characterId);
    if (card === undefined) {
      card = { motto: "", favoriteSpeciesId: null };
      this.trainerCards.set(characterId, card);
    }
    return card;
  }

  pokedexOf(characterId: string): Map<number, PokedexEntry> {
    let entries = this.pokedex.get(characterId);
    if (entries === undefined) {
      entries = new Map();
      this.pokedex.set(characterId, entries);
    }
    return entries;
  }

  guildOf(characterId: string): GuildRow | undefined {
    for (const guild of this.guilds.values()) {
      if (guild.members.has(characterId)) return guild;
    }
    return undefined;
  }

  dropGuildInvites(guildId: string): void {
    for (const [id, invite] of this.guildInvites) if (invite.guildId === guildId) this.guildInvites.delete(id);
  }

  isBlocked(ownerId: string, targetId: string): boolean {
    return this.blocks.get(ownerId)?.has(targetId) ?? false;
  }
}

/** The key of an unordered pair of character ids. */
export function pairKey(a: string, b: string): string {
  return a < b ? `${a}|${b}` : `${b}|${a}`;
}
