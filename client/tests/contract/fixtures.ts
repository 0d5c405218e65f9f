// Realistic server answers, complete with every defaulted member, built fresh per call.

export const ids = {
  account: "6f1c2a9e-3b47-4d2a-9c1e-5a7b8d9e0f12",
  character: "0b6e4c3d-2a19-4f7e-8d5c-3b2a1f0e9d8c",
  otherCharacter: "9a8b7c6d-5e4f-4a3b-b2c1-d0e9f8a7b6c5",
  pokemon: "1d2e3f4a-5b6c-4d7e-8f9a-0b1c2d3e4f5a",
  otherPokemon: "2e3f4a5b-6c7d-4e8f-9a0b-1c2d3e4f5a6b",
  guild: "7c6b5a4f-3e2d-4c1b-a09f-8e7d6c5b4a39",
  invite: "4a5b6c7d-8e9f-4a0b-9c1d-2e3f4a5b6c7d",
  request: "5b6c7d8e-9f0a-4b1c-8d2e-3f4a5b6c7d8e",
  audit: "8d9e0f1a-2b3c-4d4e-af5a-6b7c8d9e0f1a",
} as const;

export function mapBundle() {
  return {
    mapId: "MAP_PALLET_TOWN",
    contentHash: "a1b2c3d4e5f6",
    goldenRegion: "pallet_town",
    name: { "zh-Hans": "真新镇", en: "Pallet Town" },
    width: 2,
    height: 2,
    allowRunning: true,
    allowCycling: false,
    tilesetPairSlug: "general__pallet",
    borderWidth: 2,
    borderHeight: 2,
    borderMetatileIds: [1, 2, 3, 4],
    borderLayerTypes: [0, 1, 2, 0],
    metatileIdGrid: [10, 11, 12, 13],
    layerTypeGrid: [0, 0, 1, 2],
    collisionGrid: [0, 1, 0, 0],
    tileKindGrid: ["normal", "tall_grass", "warp", "sign"],
    warps: [
      { warpIndex: 0, x: 1, y: 1, status: "open", destMapId: "MAP_PALLET_TOWN_PLAYERS_HOUSE_1F" },
      { warpIndex: 1, x: 0, y: 1, status: "locked", messageKey: "MAP_WARP_LOCKED_PHASE1" },
    ],
    connections: [
      { direction: "up", offset: 0, status: "open", targetMapId: "MAP_ROUTE1" },
      { direction: "down", offset: -4, status: "closed_boundary", messageKey: "MAP_BOUNDARY_CLOSED_PHASE1" },
    ],
    npcs: [
      {
        localIndex: 0,
        graphicsSlug: "prof_oak",
        x: -1,
        y: 3,
        facing: "down",
        isInteractableStarterOak: true,
        roleKind: "oak",
      },
    ],
    adjacentOpenMapIds: ["MAP_ROUTE1"],
  };
}

export function account() {
  return { id: ids.account, username: "red_01", role: "player", createdAt: "2024-05-01T08:00:00.000Z" };
}

export function shinyCounter() {
  return { totalWildEncounters: 120, encountersSinceLastShiny: 40, totalShinyEncounters: 1 };
}

export function character() {
  return {
    id: ids.character,
    accountId: ids.account,
    slotIndex: 1,
    name: "小赤",
    avatarPreset: "red_male",
    mapId: "MAP_ROUTE1",
    x: 12,
    y: 30,
    facing: "up",
    respawnMapId: "MAP_PALLET_TOWN",
    respawnX: 5,
    respawnY: 6,
    gold: 3000,
    rivalName: "青绿",
    startingRegion: "kanto",
    playTimeSeconds: 3661,
    badgeCount: 1,
    pokedexSeenCount: 12,
    pokedexCaughtCount: 4,
    shinyCounter: shinyCounter(),
    leadPokemon: { id: ids.pokemon, speciesId: 4, level: 12, gender: "male", isShiny: false },
    createdAt: "2024-05-01T08:01:00.000Z",
  };
}

export function seatReservation() {
  return {
    sessionId: "sess-Qx81",
    room: { roomId: "world_MAP_ROUTE1_1", name: "world", processId: "p1", publicAddress: null },
    reconnectionToken: "rt-7781",
    devMode: false,
  };
}

export function statBlock(base = 10) {
  return { hp: base + 5, atk: base, def: base + 1, spa: base + 2, spd: base + 3, spe: base + 4 };
}

export function pokemon() {
  return {
    id: ids.pokemon,
    speciesId: 4,
    nickname: null,
    level: 12,
    exp: 1500,
    nextLevelExp: 1800,
    nature: "adamant",
    abilityId: 66,
    gender: "male",
    isShiny: false,
    pokeballItemId: 4,
    currentHp: 30,
    maxHp: 34,
    statusCondition: null,
    stats: statBlock(20),
    ivs: statBlock(10),
    evs: statBlock(0),
    moves: [{ moveId: 10, currentPp: 30, maxPp: 35 }],
    pendingLearnMoves: [52],
    locationType: "party",
    partySlot: 1,
    boxIndex: null,
    boxSlot: null,
    metMapId: "MAP_PALLET_TOWN",
    originalTrainerName: "小赤",
    heldItemId: null,
    friendship: 70,
    metLevel: 5,
    particleEffect: null,
    createdAtIso: "2024-05-01T08:05:00.000Z",
  };
}

export function hotbarSlot() {
  return { slotKind: "general", slotIndex: 1, itemId: 17, quantity: 3, category: "medicine", itemInstanceId: null };
}

export function bagItem() {
  return { itemId: 17, quantity: 3, category: "medicine", sellUnitPrice: 150, destroyable: true, tradeable: true };
}

export function rpgState() {
  return {
    characterId: ids.character,
    gold: 3000,
    repelStepsRemaining: 0,
    respawnMapId: "MAP_VIRIDIAN_CITY",
    shinyCounter: shinyCounter(),
    badges: ["BADGE_BOULDER"],
    defeatedTrainers: ["TRAINER_BUG_CATCHER_RICK"],
    hasStarter: true,
    followerPokemonId: ids.pokemon,
    followerEnabled: true,
    party: [pokemon()],
    bag: [bagItem()],
    hotbarSlots: [hotbarSlot()],
    currentMartItems: [{ itemId: 4, identifier: "poke-ball", unitPriceGold: 200 }],
  };
}

export function pcState() {
  const boxed = { ...pokemon(), id: ids.otherPokemon, locationType: "pc_box", partySlot: null, boxIndex: 0, boxSlot: 3 };
  return { unlockedBoxes: 8, boxCapacity: 30, boxNames: { "0": "箱子1" }, pokemon: [boxed] };
}

export function battleActive() {
  return {
    speciesId: 16,
    displayName: "波波",
    types: ["Normal", "Flying"],
    level: 3,
    gender: "female",
    isShiny: false,
    fainted: false,
    hpPercent: 62.5,
    statusCondition: null,
  };
}

export function battleState() {
  return {
    battleRoomId: "battle_81",
    kind: "wild",
    phase: "active",
    role: "p1",
    levelMode: "unscaled",
    turn: 3,
    startedAtEpochMs: 1714550400000,
    p1Name: "小赤",
    p2Name: "野生的波波",
    p1TotalCount: 1,
    p2TotalCount: 1,
    p1RemainingCount: 1,
    p2RemainingCount: 1,
    p1Active: { ...battleActive(), speciesId: 4, displayName: "小火龙", types: ["Fire"], level: 12, gender: "male" },
    p2Active: battleActive(),
    requestState: "move",
    canEscape: true,
    canUseBag: true,
    canForfeit: false,
    minForfeitTurn: 2,
    ownParty: [
      {
        id: ids.pokemon,
        partySlotIndex: 1,
        speciesId: 4,
        nickname: null,
        level: 12,
        gender: "male",
        isShiny: false,
        fainted: false,
        active: true,
        currentHp: 30,
        maxHp: 34,
        hpPercent: 88.2,
        statusCondition: null,
        moves: [{ slotIndex: 1, moveId: 10, identifier: "scratch", currentPp: 30, maxPp: 35, disabled: false }],
      },
    ],
    usableBagItems: [bagItem()],
    battleHotbarSlots: [{ ...hotbarSlot(), slotKind: "battle" }],
    lastTurnDamageEvents: [
      {
        seq: 7,
        turn: 2,
        side: "p2",
        targetSpeciesId: 16,
        targetName: "波波",
        deltaPercent: -37.5,
        remainingHpPercent: 62.5,
      },
    ],
    spectatorCount: 0,
    turnDeadlineAtMs: null,
    eventsLog: ["小火龙使用了抓！"],
    settlement: null,
  };
}

export function battleSettlement() {
  return {
    outcome: "wild_captured",
    winnerRole: "p1",
    goldAwarded: 0,
    badgeAwarded: null,
    rewardItemAwarded: null,
    capturedPokemon: {
      pokemonId: ids.otherPokemon,
      speciesId: 16,
      level: 3,
      isShiny: false,
      locationType: "party",
      partySlot: 2,
      boxIndex: null,
      boxSlot: null,
    },
    levelUps: [
      {
        pokemonId: ids.pokemon,
        speciesId: 4,
        fromLevel: 12,
        toLevel: 13,
        expGained: 340,
        autoLearnedMoveIds: [],
        queuedPendingMoveIds: [52],
      },
    ],
    evolutions: [{ pokemonId: ids.pokemon, fromSpeciesId: 4, toSpeciesId: 5, level: 16 }],
    blackoutRespawnMapId: null,
  };
}

export function chatMessage() {
  return {
    id: "msg-1001",
    channel: "normal",
    senderCharacterId: ids.character,
    senderName: "小赤",
    senderRole: "player",
    targetCharacterId: null,
    targetName: null,
    guildId: ids.guild,
    guildTag: "KT",
    isDndAutoReply: false,
    mapId: "MAP_ROUTE1",
    channelId: 1,
    content: "有人一起去常青森林吗？",
    sentAtEpochMs: 1714550400000,
  };
}

export function speciesDetail() {
  return {
    speciesId: 1,
    identifier: "bulbasaur",
    nameZh: "妙蛙种子",
    nameEn: "Bulbasaur",
    genusZh: "种子宝可梦",
    generation: 1,
    types: ["Grass", "Poison"],
    baseStats: { hp: 45, atk: 49, def: 49, spa: 65, spd: 65, spe: 45 },
    evYield: { hp: 0, atk: 0, def: 0, spa: 1, spd: 0, spe: 0 },
    baseStatTotal: 318,
    abilities: [{ nameEn: "Overgrow", nameZh: "茂盛", isHidden: false }],
    eggGroups: ["monster", "plant"],
    genderRate: 1,
    captureRate: 45,
    heightM: 0.7,
    weightKg: 6.9,
    growthRateId: 4,
    baseExpYield: 64,
    isLegendary: false,
    isMythical: false,
    hasHgssFollowerSprite: true,
    evolutionNodes: [
      { speciesId: 1, nameZh: "妙蛙种子", nameEn: "Bulbasaur", stage: 0, types: ["Grass", "Poison"] },
      { speciesId: 2, nameZh: "妙蛙草", nameEn: "Ivysaur", stage: 1, types: ["Grass", "Poison"] },
    ],
    evolutionEdges: [{ fromSpeciesId: 1, toSpeciesId: 2, fromNameZh: "妙蛙种子", toNameZh: "妙蛙草", conditionZh: "等级 16" }],
    wildHabitats: [{ mapId: "MAP_ROUTE1", mapNameZh: "1号道路", minLevel: 2, maxLevel: 5, ratePercent: 5 }],
    levelUpMoves: [{ moveId: 33, moveNameZh: "撞击", moveNameEn: "Tackle", moveType: "Normal", learnLevel: 1 }],
  };
}

export function trainerCard() {
  return {
    characterId: ids.character,
    trainerCode: "TR-0042",
    characterName: "小赤",
    avatarPreset: "red_male",
    rivalName: "青绿",
    startingRegion: "kanto",
    createdAtIso: "2024-05-01T08:01:00.000Z",
    playTimeSeconds: 3661,
    gold: 3000,
    motto: "目标是成为宝可梦大师",
    favoriteSpeciesId: 4,
    pvpWins: 2,
    pvpLosses: 1,
    trainersDefeated: 5,
    pokemonCaughtTotal: 4,
    pokemonEvolvedTotal: 0,
    pokedexSeenCount: 12,
    pokedexCaughtCount: 4,
    pokedexMaxSpecies: 649,
    shinyCounter: shinyCounter(),
    badges: [
      {
        index: 1,
        flagKey: "FLAG_BADGE01_GET",
        nameZh: "灰色徽章",
        nameEn: "Boulder Badge",
        gymCityZh: "深灰市",
        leaderZh: "小刚",
        availableNow: true,
        earned: true,
        earnedAtIso: "2024-05-02T10:00:00.000Z",
      },
    ],
  };
}

export function socialOverview() {
  return {
    characterId: ids.character,
    friends: [
      {
        characterId: ids.otherCharacter,
        characterName: "小茂",
        online: true,
        mapId: "MAP_VIRIDIAN_CITY",
        channelId: 2,
        sinceIso: "2024-05-03T09:00:00Z",
      },
    ],
    incomingRequests: [
      {
        requestId: ids.request,
        characterId: ids.otherCharacter,
        direction: "incoming",
        characterName: "小茂",
        createdAtIso: "2024-05-03T09:00Z",
      },
    ],
    outgoingRequests: [],
    blocks: [
      {
        blockedCharacterId: ids.otherCharacter,
        blockedCharacterName: "捣蛋鬼",
        reason: "",
        createdAtIso: "2024-05-04T11:22:33.5Z",
      },
    ],
    preferences: { autoRejectFriendRequests: false, autoRejectGuildInvites: true, autoRejectDuelRequests: false },
  };
}

export function guildInvite() {
  return {
    inviteId: ids.invite,
    guildId: ids.guild,
    inviterCharacterId: ids.character,
    inviteeCharacterId: ids.otherCharacter,
    guildName: "关都探险队",
    guildTag: "KT",
    inviterCharacterName: "小赤",
    inviteeCharacterName: "小茂",
    expiresAtIso: "2024-05-10T00:00:00Z",
    createdAtIso: "2024-05-03T00:00:00Z",
  };
}

export function guildOverview() {
  return {
    characterId: ids.character,
    guild: {
      id: ids.guild,
      leaderCharacterId: ids.character,
      name: "关都探险队",
      tag: "KT",
      motto: "一起冒险！",
      maxMembers: 50,
      memberCount: 1,
      myRole: "leader",
      createdAtIso: "2024-05-02T00:00:00Z",
      members: [
        {
          characterId: ids.character,
          characterName: "小赤",
          role: "leader",
          online: false,
          mapId: null,
          channelId: null,
          joinedAtIso: "2024-05-02T00:00:00Z",
        },
      ],
      outgoingInvites: [guildInvite()],
    },
    incomingInvites: [],
    createCostGold: 10000,
  };
}
