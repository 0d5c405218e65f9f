// A lock manifest as the service answers it, for tests of its consumers.
import type { CacheLockManifest } from "../../src/bridge/records";

export const sampleLockManifest: CacheLockManifest = {
  extractorVersion: 1,
  ready: true,
  slots: {},
  assetCounts: {
    kantoTilesets: 12,
    kantoOverworldSprites: 150,
    kantoItemIcons: 40,
    hoennTilesets: 1,
    battleSpritesSpecies: 649,
    followerSpritesSpecies: 493,
    criesWavCount: 649,
    sinnohReserveIcons: 3,
  },
  samplePreviewAssets: {
    kantoGeneralBottomUrl: "local-asset://localhost/maps/kanto/general__pallet_town_bottom.webp",
    kantoGeneralTopUrl: "local-asset://localhost/maps/kanto/general__pallet_town_top.webp",
    playerRedOverworldUrl: "local-asset://localhost/sprites/overworld/kanto/player_red.webp",
    pokeBallIconUrl: "local-asset://localhost/icons/items/poke_ball.webp",
    pikachuBattleFrontUrl: "local-asset://localhost/sprites/battle/25_front.webp",
    pikachuBattleShinyUrl: "local-asset://localhost/sprites/battle/25_front_shiny.webp",
    pikachuFollowerNormalUrl: "local-asset://localhost/sprites/follower/25_normal.webp",
    pikachuFollowerShinyUrl: "local-asset://localhost/sprites/follower/25_shiny.webp",
    pikachuCryWavUrl: "local-asset://localhost/audio/cries/25.wav",
  },
};
