// The fire form of a particle's move and the neighbour sensing it decides by.
#pragma once

#include <cstdint>

namespace tw {

struct FireSensing {
  bool neighbour[3][3] = {};  // [dy + 1][dx + 1]: occupied; the centre is unused
  int16_t side_balance = 0;
};
extern FireSensing fire_sensing;

void SenseNeighbours(int16_t x, int16_t y);
int16_t SideBalance();
void FireStep();

}  // namespace tw
