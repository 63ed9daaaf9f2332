// Program-wide state of wait_seconds. Internal to the library (and its tests).
#pragma once

// The clock reading taken at the start of the latest wait; 0 at program start.
extern double wait_start;
