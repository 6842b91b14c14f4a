// SPDX-License-Identifier: MIT
// Counts the font configuration's matches of a process (FcFontMatch, each a match
// against all installed fonts) and prints the count to stderr when it ends:
//   LD_PRELOAD=build/bench/bench/libfc_count.so build/bench/bench/first_paint
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fontconfig/fontconfig.h>
#include <stdio.h>

static int g_matches;

FcPattern* FcFontMatch(FcConfig* config, FcPattern* pattern, FcResult* result) {
    static FcPattern* (*real)(FcConfig*, FcPattern*, FcResult*);
    if (!real) real = (FcPattern * (*)(FcConfig*, FcPattern*, FcResult*)) dlsym(RTLD_NEXT, "FcFontMatch");
    ++g_matches;
    return real(config, pattern, result);
}

__attribute__((destructor)) static void Report(void) { fprintf(stderr, "fc_matches=%d\n", g_matches); }
