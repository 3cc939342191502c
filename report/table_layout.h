// Tables for a terminal: each column headed by the words of its --tsv name, the
// columns as wide as their widest cell, two blanks between them, and a row that
// carries a sentence instead of figures wrapped within the table's width.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace lotvista {

// The widest line a table for people should take.
constexpr std::size_t TABLE_WIDTH = 100;

// A column's heading from its --tsv name: "accepted_at_aql" is "accepted at AQL",
// "largest_sample" is "largest sample".
std::string column_heading(const std::string& name);

struct TableColumn {
  std::string name;   // as in --tsv
  bool left = false;  // text columns are aligned left, figures right
  // 0: always shown. Otherwise the column gives way where the table would be
  // wider than TABLE_WIDTH: such columns are left out, the highest rank first and
  // among equal ranks the rightmost, until the table fits or none is left.
  int give_way = 0;
};

// A row of every column's cell; or its first cells and then a sentence (why a
// row has no figures), which starts in the next column and wraps at
// TABLE_WIDTH, its later lines starting in that column too.
struct TableRow {
  std::vector<std::string> cells;
  std::string text;
};

// The headings of the columns left out to fit go to `left_out` where given.
std::string aligned_table(const std::vector<TableColumn>& columns, const std::vector<TableRow>& rows,
                          std::vector<std::string>* left_out = nullptr);

// The line that names the columns a table left out to fit, and that --wide
// shows them; nothing when none was.
std::string left_out_line(const std::vector<std::string>& headings);

// A sentence broken at blanks into lines within TABLE_WIDTH, each ending in a
// line end, the later ones indented by `indent` blanks.
std::string wrapped_text(const std::string& text, std::size_t indent);

// The width of a text on a terminal: its UTF-8 characters.
std::size_t text_width(const std::string& text);

}  // namespace lotvista
