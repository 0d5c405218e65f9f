import { useEffect, useState } from "react";
import type { SpeciesDetail } from "../../contract";
import { fetchSpeciesDetail } from "../../net";
import { runGuarded, useStaleGuard } from "../common";

export interface SpeciesDetailState {
  readonly detail: SpeciesDetail | null;
  readonly loading: boolean;
}

/**
 * The species detail, fetched with the token whenever the token or the species
 * changes. Without a token nothing is fetched and the detail stays as it was; an
 * answer superseded by a later change or a close is dropped; failures are ignored.
 */
export function useSpeciesDetail(accessToken: string | undefined, speciesId: number): SpeciesDetailState {
  const guard = useStaleGuard();
  const [detail, setDetail] = useState<SpeciesDetail | null>(null);
  const [loading, setLoading] = useState(false);

  useEffect(() => {
    if (!accessToken) return;
    setLoading(true);
    runGuarded(guard, () => fetchSpeciesDetail(accessToken, speciesId), {
      onValue: setDetail,
      onError: () => {},
      onSettled: () => setLoading(false),
    });
    return () => {
      guard.invalidate();
      setLoading(false);
    };
  }, [accessToken, speciesId, guard]);

  return { detail, loading };
}
