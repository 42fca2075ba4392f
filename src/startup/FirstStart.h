#pragma once

namespace vz {

struct App;

// What start-up does when the program folder holds no settings file yet.
enum class FirstStart {
  NotNeeded,  // the file is there
  Made,       // a window start: defaults written and the operator told; the settings dialog follows
  Refused,    // an unattended run, or the defaults could not be written: the start ends
};

FirstStart PrepareFirstStart(App& app);

}  // namespace vz
