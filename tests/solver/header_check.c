/* The public header must compile alone as C under -Wall -Wextra -pedantic. */
#include "zarvo_solver.h"

int zarvo_header_check_c(void) {
  struct deal dl = {0};
  struct futureTricks fut;
  return SolveBoard(dl, -1, 1, 1, &fut, 0);
}
