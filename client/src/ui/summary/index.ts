export { PokemonSummaryModal, type PokemonSummaryModalProps, type SummaryTab } from "./PokemonSummaryModal";
export {
  hotbarCategoryIcon,
  hotbarKeyLabel,
  OverworldHotbarStrip,
  type OverworldHotbarStripProps,
} from "./OverworldHotbarStrip";
export { hpPercentOf, statLabelTable, type SummaryTarget } from "./summaryTarget";
