export { GuildModal, type GuildModalProps } from "./GuildModal";
export { canManageGuild, memberActionsFor } from "./guildRoles";
