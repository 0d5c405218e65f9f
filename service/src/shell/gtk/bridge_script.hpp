#pragma once

#include <string>
#include <string_view>

namespace tessarel::shell::gtk {

// The page-side bridge installed at document start in the top frame. It exposes
// `window.__TESSAREL__` only on the application's own origin; every call carries
// `token`, which pages of other origins never see.
std::string bridge_script(std::string_view origin, std::string_view token);

}  // namespace tessarel::shell::gtk
