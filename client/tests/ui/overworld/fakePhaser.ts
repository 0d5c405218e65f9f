// Just enough of the engine for the overworld scene to run in a test: game
// objects that remember what was set on them, a texture store and a camera.

export class FakeGameObject {
  x = 0;
  y = 0;
  depth = 0;
  visible = true;
  destroyed = false;
  frame: number | string | undefined;
  flipX = false;
  text = "";
  colour = "";
  originX = 0.5;
  originY = 0.5;

  constructor(
    readonly kind: string,
    x: number,
    y: number,
    readonly detail: Record<string, unknown> = {},
  ) {
    this.x = x;
    this.y = y;
  }

  setPosition(x: number, y: number) {
    this.x = x;
    this.y = y;
    return this;
  }
  setDepth(depth: number) {
    this.depth = depth;
    return this;
  }
  setOrigin(x: number, y: number) {
    this.originX = x;
    this.originY = y;
    return this;
  }
  setVisible(visible: boolean) {
    this.visible = visible;
    return this;
  }
  setFrame(frame: number) {
    this.frame = frame;
    return this;
  }
  setFlipX(flip: boolean) {
    this.flipX = flip;
    return this;
  }
  setText(text: string) {
    this.text = text;
    return this;
  }
  setColor(colour: string) {
    this.colour = colour;
    return this;
  }
  destroy() {
    this.destroyed = true;
  }
}

export class FakeScene {
  readonly objects: FakeGameObject[] = [];
  readonly textureKeys = new Set<string>();
  readonly camera = { zoom: 1, background: "", centre: { x: 0, y: 0 } };
  private readonly handlers = new Map<string, () => void>();

  readonly add = {
    image: (x: number, y: number, key: string) => this.track(new FakeGameObject("image", x, y, { key })),
    sprite: (x: number, y: number, key: string, frame: number) => {
      const sprite = new FakeGameObject("sprite", x, y, { key });
      sprite.frame = frame;
      return this.track(sprite);
    },
    rectangle: (x: number, y: number, width: number, height: number, colour: number) =>
      this.track(new FakeGameObject("rectangle", x, y, { width, height, fill: colour })),
    circle: (x: number, y: number, radius: number, colour: number) => this.track(new FakeGameObject("circle", x, y, { radius, fill: colour })),
    text: (x: number, y: number, text: string, style: Record<string, unknown>) => {
      const label = new FakeGameObject("text", x, y, { style });
      label.text = text;
      label.colour = String(style.color);
      return this.track(label);
    },
  };

  readonly textures = {
    exists: (key: string) => this.textureKeys.has(key),
    addCanvas: (key: string) => this.textureKeys.add(key),
    addSpriteSheet: (key: string) => this.textureKeys.add(key),
    remove: (key: string) => this.textureKeys.delete(key),
  };

  readonly cameras = {
    main: {
      setZoom: (zoom: number) => (this.camera.zoom = zoom),
      setBackgroundColor: (colour: string) => (this.camera.background = colour),
      centerOn: (x: number, y: number) => (this.camera.centre = { x, y }),
    },
  };

  readonly events = { once: (name: string, handler: () => void) => this.handlers.set(name, handler) };
  readonly input = { keyboard: { globalCapture: true, disableGlobalCapture: () => (this.input.keyboard.globalCapture = false) } };
  readonly game = { loop: { actualFps: 59.6 } };

  constructor(_config?: unknown) {}

  /** Runs the engine's shutdown of the scene. */
  shutdown(): void {
    this.handlers.get("shutdown")?.();
  }

  live(kind?: string): FakeGameObject[] {
    return this.objects.filter((object) => !object.destroyed && (kind === undefined || object.kind === kind));
  }

  private track(object: FakeGameObject): FakeGameObject {
    this.objects.push(object);
    return object;
  }
}

export const fakePhaserModule = {
  Scene: FakeScene,
  Scenes: { Events: { SHUTDOWN: "shutdown", DESTROY: "destroy" } },
};
