#pragma once

#include <functional>

namespace vz {

class Host;

// Runs `work` on a helper thread while `host` keeps handling window events, and returns
// once `work` has finished, whatever happened meanwhile (a Stop, the program ending).
// For calls that block in the kernel for long, such as forcing a file onto a busy disk:
// the window stays drawn and answers meanwhile. `work` must touch nothing the window's
// thread may change in the meantime; an exception it throws is thrown again here.
void runWhileHandlingEvents(Host& host, const std::function<void()>& work);

}  // namespace vz
