#pragma once

#include <string>
#include <string_view>

#include "shell/invoke.hpp"

namespace tessarel {

// Matches the call's name, exactly, against the four commands. On a match the
// call is handed to one blocking-pool task, which decodes the arguments, runs
// the command's body and answers the call once; the answer is true. Otherwise
// the call is dropped unanswered and the answer is false: the shell then
// rejects it with `command_not_found_rejection`. Never blocks.
bool dispatch_command(shell::Invoke invoke);

// "Command {command} not found"
std::string command_not_found_text(std::string_view command);
// The same text as the JSON string that the shell rejects the call with.
std::string command_not_found_rejection(std::string_view command);

}  // namespace tessarel
