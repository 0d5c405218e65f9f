import { createContext, type ReactNode, useCallback, useContext, useEffect, useRef, useState } from "react";

/**
 * The stack of open interface layers (windows, dialogs, menus, the summary).
 * Escape and the close key close only the topmost layer. A layer's place is
 * fixed when it opens; within one render a parent opens below its children.
 */
export interface ModalLayerStack {
  /** Reserves the place of a layer that is opening now. */
  nextOrder(): number;
  /** Adds a layer; the returned function removes it. */
  add(order: number, close: () => void, kind?: ModalLayerKind): () => void;
  /** Closes the topmost layer; false when no layer is open. */
  closeTop(): boolean;
  /** Whether the layer of that place is open and topmost. */
  isTop(order: number): boolean;
  /** The kind of the topmost layer, when it has one. */
  topKind(): ModalLayerKind | undefined;
  readonly size: number;
  /** Called after every change of the stack. */
  subscribe(listener: () => void): () => void;
}

/**
 * `world_window`: the RPG hub and the pokedex, trainer-card, social and guild
 * windows, which Escape closes together once nothing is open over them.
 */
export type ModalLayerKind = "world_window";

interface Layer {
  readonly order: number;
  readonly close: () => void;
  readonly kind: ModalLayerKind | undefined;
}

export function createModalLayerStack(): ModalLayerStack {
  let counter = 0;
  let layers: Layer[] = [];
  const listeners = new Set<() => void>();
  const notify = () => {
    for (const listener of [...listeners]) listener();
  };
  return {
    nextOrder: () => ++counter,
    add(order, close, kind) {
      const layer: Layer = { order, close, kind };
      layers = [...layers, layer].sort((a, b) => a.order - b.order);
      notify();
      return () => {
        const before = layers.length;
        layers = layers.filter((entry) => entry !== layer);
        if (layers.length !== before) notify();
      };
    },
    closeTop() {
      const top = layers.at(-1);
      if (top === undefined) return false;
      top.close();
      return true;
    },
    isTop(order) {
      return order !== 0 && layers.at(-1)?.order === order;
    },
    topKind() {
      return layers.at(-1)?.kind;
    },
    get size() {
      return layers.length;
    },
    subscribe(listener) {
      listeners.add(listener);
      return () => listeners.delete(listener);
    },
  };
}

const ModalLayerContext = createContext<ModalLayerStack | null>(null);

export function ModalLayerProvider({ stack, children }: { stack: ModalLayerStack; children: ReactNode }) {
  return <ModalLayerContext.Provider value={stack}>{children}</ModalLayerContext.Provider>;
}

export function useModalLayerStack(): ModalLayerStack | null {
  return useContext(ModalLayerContext);
}

/**
 * Registers a layer while `open` is true; `onClose` is what Escape does to it.
 * The returned check tells whether this layer is the topmost one now (always
 * true while open outside a provider, as in component tests), for windows that
 * also take Escape themselves, e.g. from their own text fields.
 */
export function useModalLayer(open: boolean, onClose: () => void, kind?: ModalLayerKind): () => boolean {
  const stack = useContext(ModalLayerContext);
  const closeRef = useRef(onClose);
  closeRef.current = onClose;
  // The place is taken during render so that a parent opening with its child sits below it.
  const [order] = useState(() => ({ value: 0 }));
  if (!open) order.value = 0;
  else if (order.value === 0 && stack) order.value = stack.nextOrder();
  useEffect(() => {
    if (!open || !stack) return;
    return stack.add(order.value, () => closeRef.current(), kind);
  }, [open, stack, order, kind]);
  const openRef = useRef(open);
  openRef.current = open;
  return useCallback(() => openRef.current && (stack === null || stack.isTop(order.value)), [stack, order]);
}
