/*
 * Lays out plain-text tables and sentences for a terminal. aligned_table measures headings and
 * cells, drops columns that may give way until the table fits, then pads what remains into lines,
 * handing a row's sentence to wrapped_text. Widths are counted in UTF-8 characters, not bytes, so
 * padding and wrapping agree on non-ASCII text. The headings it reports as left out are in the
 * form left_out_line joins into its note.
 */
#include "report/table_layout.h"

#include <algorithm>

namespace lotvista {

// Upper-cases a word only when the whole of it is a listed acronym, so "asn" becomes "ASN" but
// "asns" stays as it is.
std::string column_heading(const std::string& name) {
  static const char* const kAcronyms[] = {"aql", "ltpd", "asn", "aoql", "ati", "aoq"};
  std::string heading, word;
  const auto end_word = [&] {
    for (const char* acronym : kAcronyms)
      if (word == acronym)
        std::transform(word.begin(), word.end(), word.begin(), [](char c) { return c - 'a' + 'A'; });
    heading += word;
    word.clear();
  };
  for (const char c : name) {
    if (c != '_') {
      word += c;
      continue;
    }
    end_word();
    heading += ' ';
  }
  // The last word has no underscore after it to end it.
  end_word();
  return heading;
}

std::size_t text_width(const std::string& text) {
  // Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx), so a two-byte letter counts
  // once.
  return static_cast<std::size_t>(std::count_if(
      text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

namespace {

std::string fitted(const std::string& text, std::size_t width, bool left) {
  // The sizes are unsigned: without the test, a text wider than the column would wrap the
  // difference round to a huge count.
  const std::string blanks(width > text_width(text) ? width - text_width(text) : 0, ' ');
  return left ? text + blanks : blanks + text;
}

std::string without_trailing_blanks(std::string line) {
  while (!line.empty() && line.back() == ' ') line.pop_back();
  return line;
}

// The sentence in lines of at most `room` characters, broken at blanks (a word
// longer than the room stands alone on its line).
std::vector<std::string> wrapped(const std::string& text, std::size_t room) {
  std::vector<std::string> lines;
  std::string line;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find(' ', start);
    if (end == std::string::npos) end = text.size();
    const std::string word = text.substr(start, end - start);
    // The 1 is the blank that would join the word to the line. An empty line takes its word
    // whatever its width, so no empty line precedes a long word.
    if (!line.empty() && text_width(line) + 1 + text_width(word) > room) {
      lines.push_back(line);
      line.clear();
    }
    line += (line.empty() ? "" : " ") + word;
    start = end + 1;
  }
  // An empty text still gives one empty line, so wrapped_text ends it with a line end.
  if (!line.empty() || lines.empty()) lines.push_back(line);
  return lines;
}

}  // namespace

std::string aligned_table(const std::vector<TableColumn>& all_columns, const std::vector<TableRow>& all_rows,
                          std::vector<std::string>* left_out) {
  std::vector<TableColumn> columns = all_columns;
  std::vector<TableRow> rows = all_rows;
  std::vector<std::size_t> widths;
  for (const TableColumn& column : columns) widths.push_back(text_width(column_heading(column.name)));
  // Cells beside a sentence count towards the widths; the sentence itself does not, since it
  // wraps.
  for (const TableRow& row : rows)
    for (std::size_t k = 0; k < row.cells.size() && k < columns.size(); ++k)
      widths[k] = std::max(widths[k], text_width(row.cells[k]));
  // The rows of figures' width: the columns and two blanks between them.
  const auto table_width = [&] {
    std::size_t width = 0;
    for (std::size_t k = 0; k < widths.size(); ++k) width += (k == 0 ? 0 : 2) + widths[k];
    return width;
  };
  while (table_width() > TABLE_WIDTH) {
    std::size_t out = columns.size();
    // out == columns.size() means none found yet. The >= lets a later column win a tie: with ranks
    // 1, 2, 2 the third goes first, then the second, then the first.
    for (std::size_t k = 0; k < columns.size(); ++k)
      if (columns[k].give_way > 0 && (out == columns.size() || columns[k].give_way >= columns[out].give_way))
        out = k;
    // No remaining column may give way, so the table stays wider than TABLE_WIDTH.
    if (out == columns.size()) break;
    if (left_out) left_out->push_back(column_heading(columns[out].name));
    columns.erase(columns.begin() + static_cast<std::ptrdiff_t>(out));
    widths.erase(widths.begin() + static_cast<std::ptrdiff_t>(out));
    // Cells are matched to columns by index, so each row loses the same position; a row that ends
    // before it has nothing to lose.
    for (TableRow& row : rows)
      if (row.cells.size() > out) row.cells.erase(row.cells.begin() + static_cast<std::ptrdiff_t>(out));
  }
  const auto cells_line = [&](const std::vector<std::string>& cells) {
    std::string line;
    for (std::size_t k = 0; k < cells.size() && k < columns.size(); ++k)
      line += (k == 0 ? "" : "  ") + fitted(cells[k], widths[k], columns[k].left);
    return line;
  };
  std::vector<std::string> headings;
  for (const TableColumn& column : columns) headings.push_back(column_heading(column.name));
  std::string out = without_trailing_blanks(cells_line(headings)) + "\n";
  for (const TableRow& row : rows) {
    if (row.text.empty()) {
      out += without_trailing_blanks(cells_line(row.cells)) + "\n";
      continue;
    }
    // The padding is kept here, unlike in rows of figures, because it brings the sentence to the
    // start of the next column.
    std::string lead = cells_line(row.cells);
    if (!row.cells.empty()) lead += "  ";
    out += lead + wrapped_text(row.text, text_width(lead));
  }
  return out;
}

std::string left_out_line(const std::vector<std::string>& headings) {
  if (headings.empty()) return "";
  std::string names;
  for (const std::string& heading : headings) names += (names.empty() ? "" : ", ") + heading;
  return wrapped_text("Left out to keep within " + std::to_string(TABLE_WIDTH) + " columns: " + names +
                          "; --wide shows every column.",
                      0);
}

std::string wrapped_text(const std::string& text, std::size_t indent) {
  // At least 20 characters are left for the text: an indent of 30 gives 70, but one of 90 gives 20
  // and lines may reach 110. Comparing before subtracting also keeps the unsigned difference from
  // wrapping.
  const std::size_t room = TABLE_WIDTH > indent + 20 ? TABLE_WIDTH - indent : 20;
  std::string out;
  bool first = true;
  for (const std::string& line : wrapped(text, room)) {
    // The first line gets no indent because the caller has already written what stands before it.
    out += (first ? "" : std::string(indent, ' ')) + line + "\n";
    first = false;
  }
  return out;
}

}  // namespace lotvista
