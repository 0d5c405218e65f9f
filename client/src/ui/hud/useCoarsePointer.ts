import { useEffect, useState } from "react";
import { isCoarsePointerDevice } from "../../media";

/** Whether the device has a coarse pointer: checked when the component is created and again once mounted. */
export function useCoarsePointer(): boolean {
  const [coarse, setCoarse] = useState(isCoarsePointerDevice);
  useEffect(() => setCoarse(isCoarsePointerDevice()), []);
  return coarse;
}
