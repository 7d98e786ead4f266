#pragma once

// INT and TERM remove the temporary file of a write under way, then end the
// program by the same signal, so a stopped write leaves nothing behind.
void installInterruptCleanup();
