#pragma once

#include <cstdint>
#include <string>
#include <system_error>

namespace vz {

struct App;

// Appends "dd-mm-yy  hh:mm:ss:cc  message" to veruzudive.log in the program folder and,
// outside automatic mode, shows the message; in automatic mode it goes to standard error.
// When the log cannot be written, the reason is shown in every mode and the message
// itself goes to standard error.
void WriteErrorLog(App& app, const std::string& message);

// Appends the same line but shows nothing (for failures the operator is not to be
// bothered with). Only a log that cannot be written is still reported in a box.
void WriteErrorLogOnly(App& app, const std::string& message);

// Only appends the line; false with `ec` set when the log cannot be written. For callers
// that must not show a message box themselves.
bool appendErrorLog(App& app, const std::string& message, std::error_code& ec);

// A message that nobody can answer (a run without a window): kept in the error log and told
// on standard error, with a word there when the log could not be written.
void tellUnanswered(App& app, const std::string& text);

// The description of the error currently recorded (empty when there is none).
std::string ErrorText(App& app);

// Records an error description for ErrorText and returns "<where>  <description>".
std::string failureText(App& app, const std::string& where, const std::string& description);

}  // namespace vz
