#!/usr/bin/env node
// Writes the client's embedded game data tables (the map catalogue and the offline
// dictionary) from the published datasets under the shared data directory.
//
//   node scripts/generate-game-data.mjs [--data-dir DIR] [--check]
//
// The data directory defaults to <repository>/../shared/data and may also be given by
// the TESSAREL_GAME_DATA_DIR environment variable. With --check nothing is written and
// the exit status tells whether the committed output is up to date.
//
// Output is deterministic: the same inputs always give byte-identical files.

import { existsSync, mkdirSync, readFileSync, writeFileSync } from "node:fs";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath } from "node:url";

const scriptDir = dirname(fileURLToPath(import.meta.url));
const clientDir = resolve(scriptDir, "..");
const repositoryDir = resolve(clientDir, "..");

export const generatedDir = join(clientDir, "src", "contract", "generated");
export const dataDirEnvVar = "TESSAREL_GAME_DATA_DIR";

const LANGUAGE_EN = "9";
const LANGUAGE_ZH_HANS = "12";

const SPECIES_COUNT = 649;
const MOVE_COUNT = 559;
const ABILITY_COUNT = 164;
const ITEM_COUNT = 685;
const LAST_HGSS_FOLLOWER_SPECIES = 493;
const LAST_ITEM_GENERATION = 5;

const SYSTEM_MESSAGES = {
  MAP_WARP_LOCKED_PHASE1: {
    "zh-Hans": "这扇门紧锁着，一期测试暂未开放该室内区域。",
    en: "This door is locked. This interior is not open in Phase 1.",
  },
  MAP_BOUNDARY_CLOSED_PHASE1: {
    "zh-Hans": "前方道路正在整修中，一期开放动线终点为尼比道馆。",
    en: "The road ahead is under maintenance. Phase 1 ends at Pewter Gym.",
  },
  NURSE_JOY_FAST_HEAL: {
    "zh-Hans": "你的宝可梦已全部恢复健康！",
    en: "Your Pokemon have been restored to full health!",
  },
  FOLLOWER_GEN5_FALLBACK_HINT: {
    "zh-Hans": "当前队首为合众地区宝可梦，仅在状态栏展示队首图标。",
    en: "Lead Pokemon is from Unova; shown in HUD badge without ground follower.",
  },
};

// The playable maps in catalogue order, each with its region.
const GOLDEN_MAPS = [
  ["MAP_PALLET_TOWN", "pallet_town"],
  ["MAP_PALLET_TOWN_PLAYERS_HOUSE_1F", "pallet_town"],
  ["MAP_PALLET_TOWN_PLAYERS_HOUSE_2F", "pallet_town"],
  ["MAP_PALLET_TOWN_PROFESSOR_OAKS_LAB", "pallet_town"],
  ["MAP_ROUTE1", "route_1"],
  ["MAP_VIRIDIAN_CITY", "viridian_city"],
  ["MAP_VIRIDIAN_CITY_POKEMON_CENTER_1F", "viridian_city"],
  ["MAP_VIRIDIAN_CITY_MART", "viridian_city"],
  ["MAP_ROUTE2", "route_2_and_viridian_forest"],
  ["MAP_ROUTE2_VIRIDIAN_FOREST_SOUTH_ENTRANCE", "route_2_and_viridian_forest"],
  ["MAP_VIRIDIAN_FOREST", "route_2_and_viridian_forest"],
  ["MAP_ROUTE2_VIRIDIAN_FOREST_NORTH_ENTRANCE", "route_2_and_viridian_forest"],
  ["MAP_PEWTER_CITY", "pewter_city"],
  ["MAP_PEWTER_CITY_POKEMON_CENTER_1F", "pewter_city"],
  ["MAP_PEWTER_CITY_MART", "pewter_city"],
  ["MAP_PEWTER_CITY_GYM", "pewter_city"],
];

// Source pool field -> catalogue pool name, with the slot count every pool must have.
const ENCOUNTER_POOLS = [
  { field: "land_mons", pool: "land", slotCount: 12 },
  { field: "water_mons", pool: "water", slotCount: 5 },
  { field: "fishing_mons", pool: "fishing", slotCount: 10 },
];

// Only the FireRed variant of each map's encounters is used.
const ENCOUNTER_LABEL_SUFFIX = "_FireRed";

class GameDataError extends Error {}

function fail(message) {
  throw new GameDataError(message);
}

export function defaultDataDir() {
  return resolve(repositoryDir, "..", "shared", "data");
}

export function resolveDataDir(explicitDir, env = process.env) {
  if (explicitDir) return resolve(explicitDir);
  const fromEnv = env[dataDirEnvVar];
  if (fromEnv) return resolve(fromEnv);
  return defaultDataDir();
}

// RFC 4180 CSV: quoted fields may hold commas, doubled quotes and line breaks.
// Answers one object per data row, keyed by the header's column names.
export function parseCsv(text) {
  const rows = [];
  let row = [];
  let field = "";
  let quoted = false;
  let i = text.charCodeAt(0) === 0xfeff ? 1 : 0;
  for (; i < text.length; i += 1) {
    const ch = text[i];
    if (quoted) {
      if (ch === '"') {
        if (text[i + 1] === '"') {
          field += '"';
          i += 1;
        } else {
          quoted = false;
        }
      } else {
        field += ch;
      }
    } else if (ch === '"' && field.length === 0) {
      quoted = true;
    } else if (ch === ",") {
      row.push(field);
      field = "";
    } else if (ch === "\n" || ch === "\r") {
      if (ch === "\r" && text[i + 1] === "\n") i += 1;
      row.push(field);
      rows.push(row);
      row = [];
      field = "";
    } else {
      field += ch;
    }
  }
  if (quoted) fail("CSV ends inside a quoted field");
  if (field.length > 0 || row.length > 0) {
    row.push(field);
    rows.push(row);
  }
  const nonEmpty = rows.filter((r) => !(r.length === 1 && r[0] === ""));
  const [header, ...body] = nonEmpty;
  if (!header) return [];
  return body.map((cells, index) => {
    if (cells.length !== header.length) {
      fail(`CSV row ${index + 2} has ${cells.length} fields, header has ${header.length}`);
    }
    return Object.fromEntries(header.map((name, column) => [name, cells[column]]));
  });
}

function readText(path) {
  if (!existsSync(path)) fail(`missing input file ${path}`);
  return readFileSync(path, "utf8");
}

function readCsvFile(dataDir, ...parts) {
  return parseCsv(readText(join(dataDir, ...parts)));
}

function readJsonFile(dataDir, ...parts) {
  const path = join(dataDir, ...parts);
  try {
    return JSON.parse(readText(path));
  } catch (error) {
    if (error instanceof GameDataError) throw error;
    fail(`${path}: ${error.message}`);
  }
}

function toInt(value, what) {
  if (typeof value !== "string" || !/^-?\d+$/.test(value)) fail(`${what}: not an integer: ${JSON.stringify(value)}`);
  return Number.parseInt(value, 10);
}

function toIntOrNull(value, what) {
  return value === "" ? null : toInt(value, what);
}

function toFlag(value, what) {
  if (value !== "0" && value !== "1") fail(`${what}: not a 0/1 flag: ${JSON.stringify(value)}`);
  return value === "1";
}

// Collects the en and zh-Hans values of `column` per id from a names table.
function namesById(rows, idColumn, column = "name") {
  const byId = new Map();
  for (const row of rows) {
    const locale =
      row.local_language_id === LANGUAGE_EN ? "en" : row.local_language_id === LANGUAGE_ZH_HANS ? "zh-Hans" : null;
    if (!locale) continue;
    const id = toInt(row[idColumn], idColumn);
    const entry = byId.get(id) ?? {};
    entry[locale] = row[column];
    byId.set(id, entry);
  }
  return byId;
}

function requireLocalized(byId, id, what) {
  const entry = byId.get(id);
  const zh = entry?.["zh-Hans"];
  const en = entry?.en;
  if (!zh || !en) fail(`${what} ${id} lacks a zh-Hans or en text`);
  return { "zh-Hans": zh, en };
}

function keyedById(entries) {
  return Object.fromEntries(entries.map((entry) => [String(entry.id), entry]));
}

function expectContiguous(rows, count, what) {
  const ids = rows.map((row) => row.id);
  if (ids.length !== count || ids.some((id, index) => id !== index + 1)) {
    fail(`${what}: expected ids 1-${count}, got ${ids.length} rows`);
  }
}

// Rows of a table whose integer `id` passes `keep`, in ascending id order.
function rowsById(rows, what, keep) {
  return rows
    .map((row) => ({ row, id: toInt(row.id, `${what} id`) }))
    .filter(({ id }) => keep(id))
    .sort((a, b) => a.id - b.id);
}

function buildSpecies(dataDir) {
  const nameRows = readCsvFile(dataDir, "pokeapi", "pokemon_species_names.csv");
  const names = namesById(nameRows, "pokemon_species_id");
  const genera = namesById(nameRows, "pokemon_species_id", "genus");
  const rows = rowsById(readCsvFile(dataDir, "pokeapi", "pokemon_species.csv"), "species", (id) => id <= SPECIES_COUNT);
  const species = rows.map(({ row, id }) => ({
    id,
    identifier: row.identifier,
    generation: toInt(row.generation_id, "species generation"),
    captureRate: toInt(row.capture_rate, "capture rate"),
    genderRate: toInt(row.gender_rate, "gender rate"),
    isLegendary: toFlag(row.is_legendary, "is_legendary"),
    isMythical: toFlag(row.is_mythical, "is_mythical"),
    hasHgssFollowerSprite: id <= LAST_HGSS_FOLLOWER_SPECIES,
    names: requireLocalized(names, id, "species"),
    genus: requireLocalized(genera, id, "species genus"),
  }));
  expectContiguous(species, SPECIES_COUNT, "species");
  return species;
}

function buildMoves(dataDir) {
  const names = namesById(readCsvFile(dataDir, "pokeapi", "move_names.csv"), "move_id");
  const damageClasses = new Map(
    readCsvFile(dataDir, "pokeapi", "move_damage_classes.csv").map((row) => [row.id, row.identifier]),
  );
  const rows = rowsById(readCsvFile(dataDir, "pokeapi", "moves.csv"), "move", (id) => id <= MOVE_COUNT);
  const moves = rows.map(({ row, id }) => {
    const damageClass = damageClasses.get(row.damage_class_id);
    if (damageClass !== "physical" && damageClass !== "special" && damageClass !== "status") {
      fail(`move ${id}: unknown damage class ${JSON.stringify(row.damage_class_id)}`);
    }
    return {
      id,
      identifier: row.identifier,
      generation: toInt(row.generation_id, "move generation"),
      typeId: toInt(row.type_id, "move type"),
      power: toIntOrNull(row.power, "move power"),
      pp: toInt(row.pp, "move pp"),
      accuracy: toIntOrNull(row.accuracy, "move accuracy"),
      priority: toInt(row.priority, "move priority"),
      damageClass,
      names: requireLocalized(names, id, "move"),
    };
  });
  expectContiguous(moves, MOVE_COUNT, "moves");
  return moves;
}

function buildAbilities(dataDir) {
  const names = namesById(readCsvFile(dataDir, "pokeapi", "ability_names.csv"), "ability_id");
  const rows = rowsById(readCsvFile(dataDir, "pokeapi", "abilities.csv"), "ability", (id) => id <= ABILITY_COUNT);
  const abilities = rows.map(({ row, id }) => ({
    id,
    identifier: row.identifier,
    generation: toInt(row.generation_id, "ability generation"),
    names: requireLocalized(names, id, "ability"),
  }));
  expectContiguous(abilities, ABILITY_COUNT, "abilities");
  return abilities;
}

// Items: every item with a game index in generations 1-5. Items without a Simplified
// Chinese name take their English name for both locales.
function buildItems(dataDir) {
  const withIndex = new Set(
    readCsvFile(dataDir, "pokeapi", "item_game_indices.csv")
      .filter((row) => toInt(row.generation_id, "item generation") <= LAST_ITEM_GENERATION)
      .map((row) => toInt(row.item_id, "item id")),
  );
  const names = namesById(readCsvFile(dataDir, "pokeapi", "item_names.csv"), "item_id");
  const rows = rowsById(readCsvFile(dataDir, "pokeapi", "items.csv"), "item", (id) => withIndex.has(id));
  const items = rows.map(({ row, id }) => {
    const en = names.get(id)?.en;
    if (!en) fail(`item ${id} lacks an en name`);
    return {
      id,
      identifier: row.identifier,
      categoryId: toInt(row.category_id, "item category"),
      cost: toInt(row.cost, "item cost"),
      names: { "zh-Hans": names.get(id)?.["zh-Hans"] || en, en },
    };
  });
  if (items.length !== ITEM_COUNT) fail(`items: expected ${ITEM_COUNT}, got ${items.length}`);
  return items;
}

export function buildOfflineDexData(dataDir) {
  const species = buildSpecies(dataDir);
  return {
    schemaVersion: 1,
    sourceMode: "external_offline_sources",
    maxSpeciesId: SPECIES_COUNT,
    species: keyedById(species),
    moves: keyedById(buildMoves(dataDir)),
    abilities: keyedById(buildAbilities(dataDir)),
    items: keyedById(buildItems(dataDir)),
    systemMessages: SYSTEM_MESSAGES,
  };
}

function readSpeciesSymbols(dataDir) {
  const bySymbol = new Map();
  for (const row of readCsvFile(dataDir, "firered", "species_symbols_used.csv")) {
    bySymbol.set(row.pret_species_symbol, {
      speciesId: toInt(row.national_dex_number, "national dex number"),
      speciesIdentifier: row.pokeapi_identifier,
    });
  }
  return bySymbol;
}

function buildEncounterPools(encounter, fields, symbols, mapId) {
  const pools = {};
  if (!encounter) return pools;
  for (const { field, pool, slotCount } of ENCOUNTER_POOLS) {
    const source = encounter[field];
    if (!source) continue;
    const weights = fields.get(field)?.encounter_rates;
    const mons = source.mons;
    if (!Array.isArray(mons) || mons.length !== slotCount || weights?.length !== slotCount) {
      fail(`${mapId} ${field}: expected ${slotCount} slots and rates`);
    }
    const rodGroupOf = new Map();
    for (const [group, indices] of Object.entries(fields.get(field)?.groups ?? {})) {
      for (const index of indices) rodGroupOf.set(index, group);
    }
    pools[pool] = {
      encounterRate: source.encounter_rate,
      slots: mons.map((mon, slotIndex) => {
        const species = symbols.get(mon.species);
        if (!species) fail(`${mapId}: unknown species symbol ${mon.species}`);
        const slot = {
          slotIndex,
          speciesId: species.speciesId,
          speciesIdentifier: species.speciesIdentifier,
          pretSpeciesSymbol: mon.species,
          minLevel: mon.min_level,
          maxLevel: mon.max_level,
          weightPercent: weights[slotIndex],
        };
        const rodGroup = rodGroupOf.get(slotIndex);
        return rodGroup ? { ...slot, rodGroup } : slot;
      }),
    };
  }
  return pools;
}

// Warp and connection counts: a warp or connection whose destination is one of the
// catalogue's maps counts as open; any other destination is locked (warps) or a closed
// boundary (connections).
export function buildGoldenMapCatalog(dataDir) {
  const catalogMapIds = new Set(GOLDEN_MAPS.map(([mapId]) => mapId));
  const layoutsFile = readJsonFile(dataDir, "firered", "layouts_16_maps.json");
  const layouts = new Map(layoutsFile.layouts.map((layout) => [layout.id, layout]));
  const mapToLayout = new Map(layoutsFile.map_to_layout.map((entry) => [entry.mapId, entry]));
  const placeNames = new Map(readCsvFile(dataDir, "firered", "place_names.csv").map((row) => [row.map_id, row]));
  const wild = readJsonFile(dataDir, "firered", "wild_encounters_16_maps.json").wild_encounter_groups.find(
    (group) => group.for_maps,
  );
  if (!wild) fail("wild encounters: no group for maps");
  const fields = new Map(wild.fields.map((field) => [field.type, field]));
  const encountersByMap = new Map(
    wild.encounters
      .filter((entry) => entry.base_label.endsWith(ENCOUNTER_LABEL_SUFFIX))
      .map((entry) => [entry.map, entry]),
  );
  const symbols = readSpeciesSymbols(dataDir);

  return GOLDEN_MAPS.map(([mapId, goldenRegion]) => {
    const index = mapToLayout.get(mapId);
    if (!index) fail(`${mapId}: not in the layout index`);
    const map = readJsonFile(dataDir, "firered", "maps", index.directoryName, "map.json");
    if (map.id !== mapId) fail(`${index.directoryName}/map.json is ${map.id}, expected ${mapId}`);
    const layout = layouts.get(map.layout);
    if (!layout) fail(`${mapId}: layout ${map.layout} missing`);
    const place = placeNames.get(mapId);
    if (!place?.zh_hans || !place.en) fail(`${mapId}: no place name`);
    const warps = map.warp_events ?? [];
    const connections = map.connections ?? [];
    const openWarpCount = warps.filter((warp) => catalogMapIds.has(warp.dest_map)).length;
    const openConnectionCount = connections.filter((connection) => catalogMapIds.has(connection.map)).length;
    return {
      mapId,
      directoryName: index.directoryName,
      goldenRegion,
      name: { "zh-Hans": place.zh_hans, en: place.en },
      width: layout.width,
      height: layout.height,
      mapType: map.map_type,
      weather: map.weather,
      allowRunning: map.allow_running,
      allowCycling: map.allow_cycling,
      primaryTileset: layout.primary_tileset,
      secondaryTileset: layout.secondary_tileset,
      openWarpCount,
      lockedWarpCount: warps.length - openWarpCount,
      openConnectionCount,
      closedBoundaryCount: connections.length - openConnectionCount,
      encounters: buildEncounterPools(encountersByMap.get(mapId), fields, symbols, mapId),
    };
  });
}

// JSON with every container above `breakDepth` levels broken one member per line when
// its compact form is long; deeper or short containers stay on one line.
export function formatJson(value, breakDepth, depth = 0) {
  const compact = JSON.stringify(value);
  if (value === null || typeof value !== "object" || depth >= breakDepth || compact.length <= 80) {
    return compact;
  }
  const inner = "  ".repeat(depth + 1);
  const outer = "  ".repeat(depth);
  const lines = Array.isArray(value)
    ? value.map((item) => inner + formatJson(item, breakDepth, depth + 1))
    : Object.entries(value).map(
        ([key, item]) => `${inner}${JSON.stringify(key)}: ${formatJson(item, breakDepth, depth + 1)}`,
      );
  const [open, close] = Array.isArray(value) ? ["[", "]"] : ["{", "}"];
  return `${open}\n${lines.join(",\n")}\n${outer}${close}`;
}

// File name -> content of every generated file.
export function renderGeneratedFiles(dataDir) {
  return {
    "offlineDexData.json": `${formatJson(buildOfflineDexData(dataDir), 2)}\n`,
    "goldenMapCatalog.json": `${formatJson(buildGoldenMapCatalog(dataDir), 5)}\n`,
  };
}

function parseArguments(argv) {
  const options = { dataDir: undefined, check: false };
  for (let i = 0; i < argv.length; i += 1) {
    const argument = argv[i];
    if (argument === "--check") options.check = true;
    else if (argument === "--data-dir" && i + 1 < argv.length) options.dataDir = argv[++i];
    else if (argument.startsWith("--data-dir=")) options.dataDir = argument.slice("--data-dir=".length);
    else fail(`unknown argument ${argument}`);
  }
  return options;
}

function main(argv) {
  const options = parseArguments(argv);
  const dataDir = resolveDataDir(options.dataDir);
  if (!existsSync(dataDir)) fail(`data directory ${dataDir} not found (pass --data-dir or set ${dataDirEnvVar})`);
  const files = renderGeneratedFiles(dataDir);
  let stale = 0;
  for (const [name, content] of Object.entries(files)) {
    const path = join(generatedDir, name);
    const current = existsSync(path) ? readFileSync(path, "utf8") : null;
    if (current === content) continue;
    stale += 1;
    if (options.check) {
      console.error(`${path} is out of date`);
    } else {
      mkdirSync(generatedDir, { recursive: true });
      writeFileSync(path, content);
      console.log(`wrote ${path}`);
    }
  }
  return options.check && stale > 0 ? 1 : 0;
}

if (process.argv[1] && resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  try {
    process.exitCode = main(process.argv.slice(2));
  } catch (error) {
    if (!(error instanceof GameDataError)) throw error;
    console.error(`generate-game-data: ${error.message}`);
    process.exitCode = 1;
  }
}
