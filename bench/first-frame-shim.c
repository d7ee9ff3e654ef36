// Preloaded into the game (LD_PRELOAD): at the first SDL_RenderPresent it shows the frame, writes
// the wall clock (CLOCK_REALTIME, nanoseconds) to the file named by FIRST_FRAME_OUT and ends the
// process at once, so that a script that noted the time before starting the game gets the time
// to the first drawn frame.
//
//   cc -O2 -shared -fPIC -o first-frame-shim.so bench/first-frame-shim.c -ldl
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>
#include <unistd.h>

typedef struct SDL_Renderer SDL_Renderer;

void SDL_RenderPresent(SDL_Renderer* renderer) {
  void (*present)(SDL_Renderer*) = (void (*)(SDL_Renderer*))dlsym(RTLD_NEXT, "SDL_RenderPresent");
  if (present) present(renderer);
  struct timespec now;
  clock_gettime(CLOCK_REALTIME, &now);
  const char* path = getenv("FIRST_FRAME_OUT");
  FILE* out = path ? fopen(path, "w") : stderr;
  if (out) {
    fprintf(out, "%lld\n", (long long)now.tv_sec * 1000000000LL + now.tv_nsec);
    if (out != stderr) fclose(out);
  }
  _exit(0);
}
