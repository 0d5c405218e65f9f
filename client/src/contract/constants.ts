/** Loopback game server used when no endpoint is configured. */
export const localServerHost = "127.0.0.1";
export const localServerPort = 34001;

/** Close code of the world room when the account logged in elsewhere. */
export const duplicateLoginCloseCode = 4001;
export const duplicateLoginReason = "DUPLICATE_LOGIN_KICKED";

/** The three species offered by the professor, in this order. */
export const starterSpeciesIds = [1, 4, 7] as const;

export const defaultRivalName = "青绿";

/** The auto-reply sent while do-not-disturb is on, unless the player sets another. */
export const defaultDndAutoReply = "当前忙碌中，稍后回复。";

export const mapWarpLockedMessageKey = "MAP_WARP_LOCKED_PHASE1";
export const mapBoundaryClosedMessageKey = "MAP_BOUNDARY_CLOSED_PHASE1";

/** Highest species id known to the game. */
export const maxSpeciesId = 649;
