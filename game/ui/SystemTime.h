#pragma once

// Wall-clock seconds with millisecond resolution, read from the engine's clock
// (the virtual clock in headless runs and tests).
double getSystemTime();

// to - from at the clock's millisecond resolution. Times near the epoch's
// magnitude carry rounding noise far below a millisecond; comparing raw
// differences against thresholds such as 90.0 s would let that noise decide.
double secondsBetween(double from, double to);
