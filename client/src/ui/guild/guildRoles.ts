import type { GuildMember, GuildRole } from "../../contract";

export interface MemberActions {
  /** The role the promote/demote button sets, when the button is shown. */
  readonly roleChange?: "officer" | "member";
  readonly transfer: boolean;
  readonly kick: boolean;
}

export function canManageGuild(myRole: GuildRole): boolean {
  return myRole === "leader" || myRole === "officer";
}

/** What the player's role allows on one member row. */
export function memberActionsFor(myRole: GuildRole, member: GuildMember, selfCharacterId: string): MemberActions {
  const self = member.characterId === selfCharacterId;
  const leader = myRole === "leader" && !self;
  return {
    roleChange: leader ? (member.role === "officer" ? "member" : "officer") : undefined,
    transfer: leader,
    kick: !self && ((myRole === "leader" && member.role !== "leader") || (myRole === "officer" && member.role === "member")),
  };
}

export const defaultGuildFoundingFee = 15_000;

export function formatGold(amount: number): string {
  return amount.toLocaleString();
}
