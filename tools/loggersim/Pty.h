#pragma once

#include <string>

namespace vz {

// A pseudo-terminal in raw mode whose slave side is reachable at a path of our choice.
// The simulator keeps the slave open too, so the master never sees a hang-up when a
// client closes its side.
struct Pty {
  int master = -1;
  int slave = -1;
  std::string slaveName;
};

// Opens the pair and links `linkPath` to the slave (replacing an older link, never a file).
bool openLinkedPty(const std::string& linkPath, Pty& out, std::string& error);

// Closes both sides; a client that holds the slave sees its line end.
void closePty(Pty& pty);

// Removes the link when it still points at a pseudo-terminal we made.
void removePtyLink(const std::string& linkPath);

}  // namespace vz
