export { PokedexModal, type PokedexModalProps } from "./PokedexModal";
export { SpeciesSprite } from "./SpeciesDetailPane";
