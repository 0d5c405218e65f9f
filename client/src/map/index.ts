export type { StepDirection, StepEvaluation, StepMap, StepRefusalReason } from "./movement";
export { evaluateStep, stepVectors } from "./movement";
export type { FollowerPlacement } from "./follower";
export { computeFollowerPlacement, hasFollowerSprite } from "./follower";
export type { MapBundleCacheOptions, MapFetch } from "./mapBundleCache";
export { MapBundleCache, mapBundleCache } from "./mapBundleCache";
