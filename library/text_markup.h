// The markup that print_wrapped interprets inside a text: 0xFA and two bytes
// set the colour (ColorMarkup), two apostrophes stand for a double quote
// (QuoteMarkup).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

inline constexpr char kColorMarkupByte = '\xFA';
// Bytes a colour markup takes: the 0xFA and the two bytes of its value.
inline constexpr int kColorMarkupBytes = 3;

// Every pair of apostrophes, from the left and without overlap, becomes one
// double quote ("'''" gives "\"'").
std::string replace_quote_markup(std::string_view text);

// The colour markups found by scanning for 0xFA, the scan going on three
// bytes after each one found (so a 0xFA among a markup's value bytes starts
// no markup of its own).
int count_color_markups(std::string_view text);

// `length`, or more where the first `length` bytes of `text` would end inside
// a colour markup: then up to the end of that markup (or of the text).
std::size_t whole_markup_length(std::string_view text, std::size_t length);

// Bytes less 3 for every colour markup, also for one at the very end whose
// value bytes are missing (so the result can be below the bytes shown).
int visible_length(std::string_view text);

// The colour that a markup's value bytes (two, or fewer at the end of a text)
// stand for: their numeric reading in single precision, rounded half to even.
std::int16_t color_markup_value(std::string_view value_bytes);
