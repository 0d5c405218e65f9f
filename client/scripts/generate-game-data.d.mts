import type { GoldenMapCatalogRow, OfflineDexData } from "../src/contract/gameDataTypes";

export const generatedDir: string;
export const dataDirEnvVar: string;
export function defaultDataDir(): string;
export function resolveDataDir(explicitDir?: string, env?: Record<string, string | undefined>): string;
export function parseCsv(text: string): Record<string, string>[];
export function buildOfflineDexData(dataDir: string): OfflineDexData;
export function buildGoldenMapCatalog(dataDir: string): GoldenMapCatalogRow[];
export function formatJson(value: unknown, breakDepth: number, depth?: number): string;
export function renderGeneratedFiles(dataDir: string): Record<string, string>;
