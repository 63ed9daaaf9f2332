/* Reading a raw 8-bit RGB picture (no header, rows top to bottom), for the
 * window benchmark tools. */
#ifndef RAW_RGB_H
#define RAW_RGB_H

#include <stdio.h>
#include <stdlib.h>

/* The WIDTH x HEIGHT picture in PATH (malloc'ed), or NULL after a message on
 * stderr that begins with TOOL. */
static inline unsigned char* read_raw_rgb(const char* tool, const char* path, int width, int height) {
  const size_t bytes = (size_t)width * (size_t)height * 3;
  unsigned char* picture = malloc(bytes);
  FILE* file = fopen(path, "rb");
  const int complete = picture != NULL && file != NULL && fread(picture, 1, bytes, file) == bytes;
  if (file != NULL) fclose(file);
  if (!complete) {
    fprintf(stderr, "%s: cannot read %zu bytes of %s\n", tool, bytes, path);
    free(picture);
    return NULL;
  }
  return picture;
}

#endif
