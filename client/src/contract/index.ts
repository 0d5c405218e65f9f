export * from "./validation";
export * from "./constants";
export * from "./enums";
export * from "./common";
export * from "./map";
export * from "./account";
export * from "./world";
export * from "./pokemon";
export * from "./rpg";
export * from "./room-payloads";
export * from "./battle";
export * from "./chat";
export * from "./pokedex";
export * from "./social";
export * from "./settings";
export * from "./keybindings";
export * from "./stringPack";
export * from "./gameDataTypes";
export * from "./localizedStrings";
export * from "./itemRules";
export * from "./bagPockets";
export * from "./chatVocabulary";
export * from "./encounterPools";
export * from "./typeChart";
export * from "./playTime";
// gameData and romSlotCatalog are imported by path: they load bundled JSON, which
// the stand-in server (plain Node) cannot import through this index.
