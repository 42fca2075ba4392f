#include <cstdio>

int main() {
  std::puts("VERuzudive");
  return 0;
}
