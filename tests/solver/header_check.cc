// The public header must compile alone as C++ under -Wall -Wextra -pedantic.
#include "zarvo_solver.h"

int ZarvoHeaderCheckCpp() {
  deal dl{};
  futureTricks fut{};
  return SolveBoard(dl, -1, 1, 1, &fut, 0);
}
