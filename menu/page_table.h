// The twelve discussion pages as data: what each paragraph prints, where.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

struct TextPiece {
  enum class Kind { literal, record };
  Kind kind = Kind::literal;
  std::string literal;       // Kind::literal
  std::int16_t record = 0;   // Kind::record: record number of the data file
};

struct TextPlacement {
  int row = 0;
  int column = 0;
  std::vector<TextPiece> pieces;  // joined in order when shown
};

// Placements shown together, followed by one wait for a key.
using Paragraph = std::vector<TextPlacement>;

struct DiscussionPage {
  std::vector<Paragraph> paragraphs;
};

inline constexpr int kDiscussionPages = 12;
extern const std::array<DiscussionPage, kDiscussionPages> page_table;
