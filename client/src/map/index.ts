export type { StepDirection, StepEvaluation, StepMap, StepRefusalReason } from "./movement";
export { evaluateStep, stepVectors } from "./movement";
export type { FollowerPlacement } from "./follower";
export { computeFollowerPlacement, hasFollowerSprite } from "./follower";
export type { CacheableMapBundle, MapBundleCacheDependencies, MapFetch, MapFetchAnswer } from "./mapBundleCache";
export { MapBundleCache } from "./mapBundleCache";
