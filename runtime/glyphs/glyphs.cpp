#include "runtime/glyphs.h"

#include <cstdio>
#include <cstdlib>

#include "runtime/glyphs/glyph_data.h"

namespace rt {

const std::uint8_t* glyph_rows(int cell_height_px, std::uint8_t code) {
    switch (cell_height_px) {
        case 14:
            return glyph_data::rows_8x14.data() + code * 14;
        case 16:
            return glyph_data::rows_8x16.data() + code * 16;
        default:
            // Not an assert: a bad height must stop release builds too, rather
            // than read past the tables.
            std::fprintf(stderr, "rt::glyph_rows: no glyphs for cell height %d px\n",
                         cell_height_px);
            std::abort();
    }
}

}  // namespace rt
