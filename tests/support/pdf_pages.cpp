/*
 * Turns printed output back into text that a test can compare. For a PDF, read_pdf runs pdftotext,
 * picks pages and words with their boxes out of its markup, and pdf_lines then groups one page's
 * words into lines. For a PCL job, pcl_pages works on the bytes alone: it strips the escapes and
 * cuts the rest into pages and lines.
 */
#include "support/pdf_pages.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <regex>

#include "support/run_binary.h"
#include "support/temp_dir.h"

namespace jetlist::testing {

namespace {

std::string unescaped(std::string text) {
    // The ampersand comes last: "&amp;lt;" stands for the text "&lt;", and decoding "&amp;" first
    // would turn it into "<".
    static const std::pair<std::string, std::string> kEntities[] = {
        {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&apos;", "'"}, {"&amp;", "&"}};
    for (const auto& [entity, character] : kEntities) {
        for (std::size_t at = text.find(entity); at != std::string::npos;
             at = text.find(entity, at + character.size())) {
            text.replace(at, entity.size(), character);
        }
    }
    return text;
}

// Runs of blanks made one blank, none at either end.
std::string collapsed(const std::string& line) {
    std::string out;
    for (const char c : line) {
        if (c == ' ') {
            if (!out.empty() && out.back() != ' ') out += ' ';
        } else {
            out += c;
        }
    }
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

// Cuts the text at newlines and drops lines that are blank once collapsed. The page is added even
// when no line is left, so later pages keep their index.
void add_page(std::vector<std::vector<std::string>>& pages, const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start <= text.size()) {
        // Without another newline, find gives npos and min turns it into the text's size; start
        // then moves past the size and ends the loop.
        const std::size_t end = std::min(text.find('\n', start), text.size());
        std::string line = collapsed(text.substr(start, end - start));
        if (!line.empty()) lines.push_back(line);
        start = end + 1;
    }
    pages.push_back(lines);
}

}  // namespace

std::vector<PdfPage> read_pdf(const std::string& path) {
    TempDir dir;
    const BinaryResult result =
        run_program_copy(find_program("pdftotext"), dir.path(), {"-bbox", path, "out.html"},
                         {{"PATH", "/usr/bin:/bin"}});
    if (result.status != 0) return {};
    const std::string html = dir.read("out.html");
    // The word pattern can stop at the next "<" because pdftotext writes that character as an
    // entity inside a word.
    static const std::regex kPage(R"re(<page width="([0-9.]+)" height="([0-9.]+)">)re");
    static const std::regex kWord(
        R"re(<word xMin="([0-9.]+)" yMin="([0-9.]+)" xMax="([0-9.]+)" yMax="([0-9.]+)">([^<]*)</word>)re");
    std::vector<PdfPage> pages;
    std::size_t at = 0;
    for (;;) {
        std::smatch page;
        const std::string rest = html.substr(at);
        if (!std::regex_search(rest, page, kPage)) break;
        // The match position counts from the start of rest, so adding at makes it an offset into
        // html.
        const std::size_t body = at + static_cast<std::size_t>(page.position(0) + page.length(0));
        const std::size_t end = html.find("</page>", body);
        pages.push_back({std::stod(page[1]), std::stod(page[2]), {}});
        const std::string words = html.substr(body, end - body);
        for (auto it = std::sregex_iterator(words.begin(), words.end(), kWord);
             it != std::sregex_iterator(); ++it) {
            const std::smatch& w = *it;
            pages.back().words.push_back({unescaped(w[5]), std::stod(w[1]), std::stod(w[2]),
                                          std::stod(w[3]), std::stod(w[4])});
        }
        // The next search starts at this page's closing tag, so it finds the following page.
        at = end;
    }
    return pages;
}

std::vector<std::string> pdf_lines(const PdfPage& page, double from_x, double to_x) {
    // Words on one line share their box's bottom within a fraction of a point.
    std::map<long, std::vector<const PdfWord*>> rows;
    for (const PdfWord& word : page.words) {
        // A word belongs to the range that holds its left edge. The upper bound is left out, so
        // two ranges that meet at one x do not both take a word.
        if (word.x_min < from_x || word.x_min >= to_x) continue;
        // The key is the box's bottom in half points: 100.1 and 100.2 both give 200, while 112
        // gives 224. The map's order then runs from top to bottom, as y grows downwards.
        rows[std::lround(word.y_max * 2)].push_back(&word);
    }
    std::vector<std::string> lines;
    for (auto& [row, words] : rows) {
        std::sort(words.begin(), words.end(),
                  [](const PdfWord* a, const PdfWord* b) { return a->x_min < b->x_min; });
        std::string line;
        for (const PdfWord* word : words) line += (line.empty() ? "" : " ") + word->text;
        lines.push_back(line);
    }
    return lines;
}

// Each page ends at a form feed, so text after the last one belongs to no page and is left out.
std::vector<std::vector<std::string>> pcl_pages(const std::string& job) {
    // ESC E, ESC 9, and the parameterized escapes: a group character, maybe a letter, a
    // value, and an upper-case final.
    static const std::regex kEscape("\x1b(?:[E9]|[&(*%)][a-z]?[-+0-9.]*[A-Z@])");
    std::string text;
    // The move to a right half begins with ESC 9: a page ends there, as at a form feed.
    std::string marked = job;
    // This must come before the escapes are removed, since kEscape matches ESC 9 too and would
    // join the two halves. The literal is split because "\x1b9" would be read as one longer
    // hexadecimal escape.
    for (std::size_t at = marked.find("\x1b"
                                      "9");
         at != std::string::npos; at = marked.find("\x1b"
                                                   "9",
                                                   at + 1)) {
        marked.replace(at, 2, "\f");
    }
    text = std::regex_replace(marked, kEscape, "");
    text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
    std::vector<std::vector<std::string>> pages;
    std::size_t start = 0;
    for (std::size_t feed = text.find('\f'); feed != std::string::npos;
         feed = text.find('\f', start)) {
        add_page(pages, text.substr(start, feed - start));
        start = feed + 1;
    }
    return pages;
}

}  // namespace jetlist::testing
