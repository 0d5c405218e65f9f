/*
 * Builds the script text that gives the page its bridge object. Calls go out as token, command and
 * arguments and come back as JSON text, which resolves or throws; events come in through a
 * separate dispatch object that finds the handler by listener id.
 */
#include "shell/gtk/bridge_script.hpp"

#include <nlohmann/json.hpp>

namespace tessarel::shell::gtk {

std::string bridge_script(std::string_view origin, std::string_view token) {
  // Dumping through JSON yields a quoted, escaped literal, so a quote or backslash in the value
  // cannot end the JavaScript string.
  const std::string origin_js = nlohmann::json(std::string(origin)).dump();
  const std::string token_js = nlohmann::json(std::string(token)).dump();
  // The origin check comes first, so on a foreign page the script returns before it defines
  // anything.
  return "(() => {\n"
         "  'use strict';\n"
         "  if (window.top !== window || location.origin !== " + origin_js + ") return;\n"
         "  const token = " + token_js + ";\n"
         R"JS(
  const channel = window.webkit && window.webkit.messageHandlers && window.webkit.messageHandlers.tessarel;
  if (!channel) return;
  const post = async (cmd, args) => {
    const reply = JSON.parse(await channel.postMessage({ token, cmd, args: args ?? {} }));
    if (reply.ok) return reply.value;
    throw reply.error;
  };
  const listeners = new Map();
  Object.defineProperty(window, '__TESSAREL_EVENTS__', {
    value: Object.freeze({
      dispatch(event, id, payload) {
        const handler = listeners.get(id);
        if (handler) handler({ event, id, payload });
      },
    }),
  });
  const bridge = {
    invoke: (cmd, args) => post(cmd, args),
    async listen(event, handler) {
      const id = await post('plugin:event|listen', { event });
      listeners.set(id, handler);
      return async () => {
        if (!listeners.delete(id)) return;
        await post('plugin:event|unlisten', { event, id });
      };
    },
    openFileDialog: (options) => post('plugin:dialog|open', { options: options ?? {} }),
    setFullscreen: (value) => post('plugin:window|set_fullscreen', { value: !!value }),
  };
  Object.defineProperty(window, '__TESSAREL__', { value: Object.freeze(bridge) });
})();
)JS";
}

}  // namespace tessarel::shell::gtk
