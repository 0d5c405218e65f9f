export { PokemonSummaryModal, type PokemonSummaryModalProps, type SummaryTarget } from "./PokemonSummaryModal";
