#pragma once

#include <cstdint>
#include <random>
#include <string>

namespace vz {

// Contents a hostile or odd logger sends; pure functions, so the simulator stays repeatable.

// The count file with every count of its records (lines that begin with a digit) raised
// by `by`; the header lines, the first among them, stay as they are.
std::string shiftedCounts(const std::string& content, int by);

// Packet n (from 1) of `size` bytes taken from the content over and over, as if the file
// went on past its end.
std::string endlessPacket(const std::string& content, int64_t n, int size);

// A data packet `delta` bytes longer (filled with '#') or shorter (its last bytes dropped).
std::string resizedPacket(std::string data, int64_t delta);

// The listing cut or padded to `entries` lines; padding names are L0000001.<ext>, ... with
// the extension of the mask's pattern when it names one, else PTM.
std::string listingOfLength(const std::string& listing, int64_t entries, const std::string& pattern);

// One piece of a flood: random bytes, or nothing but frame starts for "0x01".
std::string floodPiece(const std::string& kind, std::mt19937_64& random, size_t size);

// The name a location's own event file has in its folder.
std::string eventFileName(const std::string& code);

}  // namespace vz
