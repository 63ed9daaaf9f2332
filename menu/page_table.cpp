/*
 * Builds the twelve discussion pages as data. A page is a list of paragraphs. A paragraph is a
 * list of placements printed before one key wait. Each placement joins literal strings and record
 * texts of the data file at a screen row and column. Small builders make the pieces and
 * placements, so most paragraphs fit on one line. show_discussion reads the table in page order,
 * using entry page - 1 for each page.
 */
#include "menu/page_table.h"

namespace {

// A record piece holds only its number; its text is read from the data file each time the
// placement is shown.
TextPiece rec(std::int16_t n) { return {TextPiece::Kind::record, {}, n}; }
// A literal piece holds its text, and its record number stays 0, which is never read for this
// kind.
TextPiece lit(std::string text) { return {TextPiece::Kind::literal, std::move(text), 0}; }
// The double-quote character, which the data file cannot hold.
TextPiece quote() { return lit("\""); }

// Row and column give the screen cell where print_wrapped starts the joined pieces; a wrapped text
// does not move the later placements.
TextPlacement at(int row, int column, std::vector<TextPiece> pieces) { return {row, column, std::move(pieces)}; }
// The common case: one record alone at a place.
Paragraph record_at(int row, int column, std::int16_t n) { return {at(row, column, {rec(n)})}; }
// One literal alone at a place, the counterpart of record_at.
Paragraph literal_at(int row, int column, std::string text) { return {at(row, column, {lit(std::move(text))})}; }

}  // namespace

// Entry i is page i + 1. When a paragraph has several placements, all of them appear before a
// single key wait, as on page 4, where records 31 to 33 and a literal make one indented list. On
// page 5 the literal holds two colour markups: value bytes 14 before "yes" and 15 after it. The
// colour therefore changes around that word, and visible_length counts each markup three bytes
// shorter.
const std::array<DiscussionPage, kDiscussionPages> page_table = {{
    // Page 1
    {{
        {at(4, 1, {rec(2)}), at(6, 1, {rec(3)})},
        record_at(8, 1, 4),
        record_at(10, 1, 5),
        record_at(12, 1, 6),
        literal_at(14, 1, "This discussion has twelve pages."),
    }},
    // Page 2
    {{
        record_at(4, 1, 7),
        record_at(6, 1, 8),
        record_at(9, 1, 9),
        record_at(11, 1, 10),
        record_at(14, 1, 11),
        record_at(17, 1, 12),
        record_at(20, 1, 13),
        record_at(23, 1, 14),
    }},
    // Page 3
    {{
        record_at(4, 1, 15),
        record_at(6, 1, 16),
        record_at(8, 1, 17),
        record_at(10, 3, 18),
        record_at(11, 3, 19),
        literal_at(12, 6, "a. It does not make sense."),
        literal_at(13, 6, "b. It is not interesting."),
        record_at(14, 6, 20),
        literal_at(15, 6, "d. etc."),
        record_at(17, 1, 21),
        record_at(20, 1, 22),
        {at(22, 1, {lit("This can be caused by previous "), quote(), lit("failures,"), quote()})},
        record_at(23, 1, 23),
    }},
    // Page 4
    {{
        record_at(4, 1, 24),
        record_at(6, 1, 25),
        record_at(8, 1, 26),
        record_at(11, 1, 27),
        record_at(12, 1, 28),
        record_at(14, 1, 29),
        record_at(17, 1, 30),
        {at(18, 3, {rec(31)}), at(19, 5, {rec(32)}), at(20, 5, {rec(33)}), at(21, 5, {lit("for carpentry, etc.")})},
    }},
    // Page 5
    {{
        record_at(4, 1, 34),
        record_at(6, 1, 35),
        record_at(8, 1, 36),
        record_at(11, 1, 37),
        {at(14, 1, {lit("We believe that the answer is \xFA" "14yes\xFA" "15.")}), at(16, 1, {rec(38)})},
    }},
    // Page 6
    {{
        record_at(4, 1, 39),
        record_at(7, 1, 40),
        record_at(9, 1, 41),
        record_at(11, 3, 42),
        record_at(13, 1, 43),
        record_at(16, 1, 44),
        record_at(18, 1, 45),
        record_at(19, 3, 46),
    }},
    // Page 7
    {{
        record_at(4, 1, 47),
        {at(7, 1, {lit("By "), quote(), lit("easy"), quote(), rec(48)})},
        record_at(10, 1, 49),
        record_at(13, 1, 50),
        record_at(15, 3, 51),
        {at(16, 8, {lit("i.e.: To "), quote(), lit("lose"), quote(), rec(52)})},
        record_at(18, 3, 53),
        record_at(19, 8, 54),
        record_at(20, 3, 55),
        record_at(21, 8, 56),
    }},
    // Page 8: record 57 is printed over the literal, and record 59 stands in
    // column 1 between the numbered questions in column 3.
    {{
        literal_at(4, 1, "Consider another example:"),
        record_at(4, 1, 57),
        record_at(7, 1, 58),
        {at(10, 3, {lit("1: Are you an "), quote(), lit("outsider"), quote(), lit(" with no emotional involvement?")})},
        record_at(11, 1, 59),
        record_at(12, 6, 60),
        {at(13, 3, {lit("3: Who is to "), quote(), lit("blame"), quote(), lit(" for the situation as it exists to day?")})},
        literal_at(14, 6, "Or must many parties share the blame?"),
        record_at(15, 3, 61),
        record_at(17, 1, 62),
        record_at(21, 3, 63),
    }},
    // Page 9
    {{
        record_at(4, 1, 64),
        record_at(6, 1, 65),
        {at(8, 1, {lit("There is no emotional involvement,")}), at(9, 1, {rec(66)})},
        record_at(11, 1, 67),
        record_at(14, 1, 68),
    }},
    // Page 10
    {{
        record_at(4, 1, 69),
        record_at(6, 1, 70),
        record_at(8, 1, 71),
        literal_at(11, 1, "Here are some examples:"),
        record_at(12, 1, 72),
        record_at(14, 1, 73),
        {at(16, 1, {rec(74)}), at(17, 6, {rec(75)})},
        record_at(19, 1, 76),
    }},
    // Page 11
    {{
        record_at(4, 1, 77),
        record_at(7, 1, 78),
        record_at(9, 1, 79),
        record_at(11, 1, 80),
        record_at(13, 1, 81),
        record_at(15, 1, 82),
        record_at(16, 1, 83),
        {at(18, 1, {rec(84)}), at(19, 1, {rec(85)})},
        record_at(21, 1, 86),
    }},
    // Page 12 begins a row lower than the others.
    {{
        record_at(5, 1, 87),
        record_at(7, 1, 88),
    }},
}};
