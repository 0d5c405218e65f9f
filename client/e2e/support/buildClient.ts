import { join } from "node:path";
import { fileURLToPath } from "node:url";
import { build } from "vite";

const clientRoot = fileURLToPath(new URL("../..", import.meta.url));

export interface TestBuildOptions {
  readonly outDir: string;
  /** Built in as GAME_SERVER_HTTP_URL. */
  readonly gameServerHttpUrl: string;
  /** Leaves the test probe page out, so the chunks are those of a release build. Default false. */
  readonly withoutProbe?: boolean;
}

/**
 * Builds the client as for release, with the test probe page beside it, into
 * `outDir`. The game server's address is given to the build the way a
 * deployment gives it: through the GAME_SERVER_HTTP_URL environment setting.
 */
export async function buildClientForTests(options: TestBuildOptions): Promise<void> {
  const saved = { http: process.env.GAME_SERVER_HTTP_URL, ws: process.env.GAME_SERVER_WS_URL };
  process.env.GAME_SERVER_HTTP_URL = options.gameServerHttpUrl;
  delete process.env.GAME_SERVER_WS_URL;
  try {
    await build({
      configFile: join(clientRoot, "vite.config.ts"),
      mode: "production",
      logLevel: "warn",
      build: {
        outDir: options.outDir,
        emptyOutDir: true,
        rolldownOptions: {
          input: {
            main: join(clientRoot, "index.html"),
            ...(options.withoutProbe === true ? {} : { probe: join(clientRoot, "e2e", "probe", "index.html") }),
          },
        },
      },
    });
  } finally {
    restore("GAME_SERVER_HTTP_URL", saved.http);
    restore("GAME_SERVER_WS_URL", saved.ws);
  }
}

function restore(name: string, value: string | undefined): void {
  if (value === undefined) delete process.env[name];
  else process.env[name] = value;
}
