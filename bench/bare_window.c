/* bare_window: the least an SDL2 program does to show a picture, the yardstick
 * for the start-up time of the menu program.
 *
 *   bare_window PICTURE_RGB WIDTH HEIGHT
 *
 * Shows PICTURE_RGB (raw 8-bit RGB, WIDTH x HEIGHT) in a resizable window of
 * that size titled "Untitled", through the window surface in plain memory
 * (SDL_HINT_FRAMEBUFFER_ACCELERATION "0"), as the runtime's window does; then
 * waits until the window is closed. Nothing else: no scaling, no threads. */
#include <SDL.h>
#include <stdio.h>
#include <stdlib.h>

#include "raw_rgb.h"

int main(int argc, char** argv) {
  if (argc != 4) {
    fprintf(stderr, "usage: bare_window PICTURE_RGB WIDTH HEIGHT\n");
    return 2;
  }
  const int width = atoi(argv[2]), height = atoi(argv[3]);
  if (width <= 0 || height <= 0) {
    fprintf(stderr, "bare_window: bad size\n");
    return 2;
  }
  unsigned char* picture = read_raw_rgb("bare_window", argv[1], width, height);
  if (picture == NULL) return 1;

  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    fprintf(stderr, "bare_window: %s\n", SDL_GetError());
    return 1;
  }
  SDL_Window* window = SDL_CreateWindow("Untitled", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, width, height,
                                        SDL_WINDOW_RESIZABLE);
  SDL_Surface* source =
      SDL_CreateRGBSurfaceWithFormatFrom(picture, width, height, 24, width * 3, SDL_PIXELFORMAT_RGB24);
  if (window == NULL || source == NULL) {
    fprintf(stderr, "bare_window: %s\n", SDL_GetError());
    return 1;
  }
  int shown = 0;
  for (;;) {
    if (!shown) {
      SDL_Surface* surface = SDL_GetWindowSurface(window);
      if (surface != NULL && SDL_BlitSurface(source, NULL, surface, NULL) == 0) SDL_UpdateWindowSurface(window);
      shown = 1;
    }
    SDL_Event event;
    if (!SDL_WaitEvent(&event) || event.type == SDL_QUIT) break;
    if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_EXPOSED) shown = 0;
  }
  SDL_FreeSurface(source);
  SDL_DestroyWindow(window);
  SDL_Quit();
  free(picture);
  return 0;
}
