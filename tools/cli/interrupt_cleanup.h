// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Every signal that ends the program and can be caught (HUP, INT, QUIT, TERM,
// PIPE, ALRM, USR1, USR2, XCPU, VTALRM, PROF, POLL, PWR, ABRT, SYS, the real-time
// ones) removes the temporary file of a write under way, then ends the program by
// the same signal, so a stopped write leaves nothing behind. The faults of the
// program itself (SEGV, BUS, FPE, ILL, TRAP) keep their default, so a
// sanitizer's or the kernel's report of them stays whole. XFSZ is ignored: a file
// over the size limit then fails its write with EFBIG and takes the normal
// failure path.
void installInterruptCleanup();
