import { type InferInput, PokedexOverview, SpeciesDetail, TrainerCard, UpdateTrainerCardRequest } from "../contract";
import { apiPath, authorizedCall } from "./gameApi";

export type TrainerCardUpdate = InferInput<typeof UpdateTrainerCardRequest>;

export async function fetchPokedex(accessToken: string, characterId: string): Promise<PokedexOverview> {
  return authorizedCall(accessToken, "GET", apiPath`/api/v1/characters/${characterId}/pokedex`, PokedexOverview);
}

export async function fetchSpeciesDetail(accessToken: string, speciesId: number): Promise<SpeciesDetail> {
  return authorizedCall(accessToken, "GET", apiPath`/api/v1/pokedex/species/${speciesId}`, SpeciesDetail);
}

export async function fetchTrainerCard(accessToken: string, characterId: string): Promise<TrainerCard> {
  return authorizedCall(accessToken, "GET", apiPath`/api/v1/characters/${characterId}/trainer-card`, TrainerCard);
}

export async function updateTrainerCard(
  accessToken: string,
  characterId: string,
  update: TrainerCardUpdate,
): Promise<TrainerCard> {
  return authorizedCall(
    accessToken,
    "PATCH",
    apiPath`/api/v1/characters/${characterId}/trainer-card`,
    TrainerCard,
    update,
  );
}
