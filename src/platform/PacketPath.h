#pragma once

// Marks a function that runs for every packet of a file. The compiler puts such functions
// in one section, so they lie side by side in the program. Between two packets the program
// sleeps for the protocol's pause, and when it wakes its caches and address translations are
// cold: the fewer pages of code the way from the pause to the next command touches, the less
// each packet costs.
#define VZ_PACKET_PATH [[gnu::hot]]
