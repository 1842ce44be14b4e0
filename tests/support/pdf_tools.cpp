/*
 * Reads PDFs back for tests by running installed command-line tools on a temporary copy and
 * picking values out of their output with regular expressions. Nearly all of this passes through
 * run_tool, which has qpdf check the bytes before the wanted tool sees them. An absent tool gives
 * no value, while a tool that fails also fails the test. PCL jobs need no tool: pcl_pages strips
 * the escapes itself and cuts the text into pages of lines.
 */
#include "support/pdf_tools.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <regex>
#include <sstream>

#include "support/run_binary.h"
#include "support/temp_dir.h"

namespace jetlist::testing {

namespace {

// A fixed environment keeps the output the parsers rely on the same on every machine: UTF-8 text,
// untranslated messages and times in UTC.
const std::map<std::string, std::string> kToolEnvironment = {
    {"PATH", "/usr/local/bin:/usr/bin:/bin"},
    {"LANG", "C.UTF-8"},
    {"TZ", "UTC"},
};

// The tool's standard output for the bytes as a file, the file's path after its options.
std::optional<std::string> run_tool(const std::string& tool, std::vector<std::string> options,
                                    const std::string& pdf,
                                    const std::vector<std::string>& after = {}) {
    const std::string program = find_program(tool);
    // Nothing is returned only when the program is missing. A program that runs and fails still
    // gives its output, so callers may have to parse an empty or partial text.
    if (program.empty()) return std::nullopt;
    // poppler and Ghostscript repair a damaged file without a word: qpdf reads it first.
    expect_valid_pdf(pdf);
    TempDir dir;
    dir.write("in.pdf", pdf);
    options.push_back(dir.file("in.pdf"));
    // Some tools want their output's name after the input; callers pass "-" there to get standard
    // output.
    options.insert(options.end(), after.begin(), after.end());
    const BinaryResult result = run_program_copy(program, dir.path(), options, kToolEnvironment);
    EXPECT_EQ(result.status, 0) << tool << ": " << result.standard_error;
    return result.standard_output;
}

// A character in UTF-8.
std::string utf8_of(char32_t code_point) {
    // The lead byte tells the length and each further byte carries six bits. U+20AC takes three
    // bytes: 0xE0 | 0x2, 0x80 | 0x02 and 0x80 | 0x2C, which is E2 82 AC.
    std::string out;
    if (code_point < 0x80) {
        out += static_cast<char>(code_point);
    } else if (code_point < 0x800) {
        out += static_cast<char>(0xC0 | (code_point >> 6));
        out += static_cast<char>(0x80 | (code_point & 0x3F));
    } else if (code_point < 0x10000) {
        out += static_cast<char>(0xE0 | (code_point >> 12));
        out += static_cast<char>(0x80 | ((code_point >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code_point & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code_point >> 18));
        out += static_cast<char>(0x80 | ((code_point >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code_point >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code_point & 0x3F));
    }
    return out;
}

// pdftotext writes &, <, > and quotes as entities; Ghostscript any character beyond ASCII
// as its number too.
std::string unescaped(std::string text) {
    static const std::regex kNumbered("&#x([0-9a-fA-F]+);");
    std::smatch match;
    std::string characters;
    // Each round moves the text before the reference and its character into characters and goes on
    // with the rest, so a decoded character is not scanned again. "a&#xe9;b" leaves "b" in text
    // after one round.
    while (std::regex_search(text, match, kNumbered)) {
        characters += match.prefix().str() +
                      utf8_of(static_cast<char32_t>(std::stoul(match[1].str(), nullptr, 16)));
        text = match.suffix().str();
    }
    text = characters + text;
    // &amp; must come last: "&amp;lt;" stands for the text "&lt;", and undoing the ampersand first
    // would turn it into "<".
    static const std::pair<std::string, std::string> kEntities[] = {
        {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&apos;", "'"}, {"&amp;", "&"}};
    for (const auto& [entity, character] : kEntities) {
        // The search goes on behind the replacement, so "&amp;amp;" becomes "&amp;" and not "&".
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
            // A blank is added only after a character that is not one, which drops leading blanks
            // and leaves at most one at the end.
            if (!out.empty() && out.back() != ' ') out += ' ';
        } else {
            out += c;
        }
    }
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

void add_page(std::vector<std::vector<std::string>>& pages, const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start <= text.size()) {
        // A last line without a newline ends at the text's size, and start then passes the size
        // and ends the loop. "a\n\nb" gives the lines "a" and "b".
        const std::size_t end = std::min(text.find('\n', start), text.size());
        std::string line = collapsed(text.substr(start, end - start));
        if (!line.empty()) lines.push_back(line);
        start = end + 1;
    }
    // A page without any text is still added, as an empty list, so that later pages keep their
    // numbers.
    pages.push_back(lines);
}

}  // namespace

// Leaves out pdftoppm and gs, which drawn_first_page and pdf_spans need on top of these.
bool pdf_tools_installed() {
    return !find_program("pdftotext").empty() && !find_program("pdfinfo").empty() &&
           !find_program("pdffonts").empty() && !find_program("qpdf").empty();
}

void expect_valid_pdf(const std::string& pdf) {
    // Runs qpdf directly and not by run_tool, which calls this function first and would recurse
    // without end.
    const std::string qpdf = find_program("qpdf");
    if (qpdf.empty()) {
        ADD_FAILURE() << "qpdf is missing (Debian package qpdf)";
        return;
    }
    TempDir dir;
    dir.write("in.pdf", pdf);
    // qpdf ends with 2 for errors and 3 for warnings: either is a finding.
    const BinaryResult check =
        run_program_copy(qpdf, dir.path(), {"--check", dir.file("in.pdf")}, kToolEnvironment);
    EXPECT_EQ(check.status, 0) << "qpdf --check: " << check.standard_output << check.standard_error;
}

std::optional<std::vector<PdfWord>> pdf_words(const std::string& pdf) {
    const std::optional<std::string> html = run_tool("pdftotext", {"-bbox"}, pdf, {"-"});
    if (!html) return std::nullopt;
    // Matches either the start of a page or a whole word with its four coordinates. A "<" within a
    // word arrives as an entity, so the text can run up to the next "<".
    static const std::regex item(
        R"re(<page |<word xMin="([-0-9.]+)" yMin="([-0-9.]+)" xMax="([-0-9.]+)" )re"
        R"re(yMax="([-0-9.]+)">([^<]*)</word>)re");
    std::vector<PdfWord> words;
    int page = 0;
    for (auto it = std::sregex_iterator(html->begin(), html->end(), item);
         it != std::sregex_iterator(); ++it) {
        const std::smatch& match = *it;
        // The groups belong to the word alternative alone, so an unmatched first group means a
        // page tag. Counting tags gives the first page number 1 and counts pages without words
        // too.
        if (!match[1].matched) {
            ++page;
            continue;
        }
        words.push_back({page, std::stod(match[1]), std::stod(match[2]), std::stod(match[3]),
                         std::stod(match[4]), unescaped(match[5])});
    }
    return words;
}

std::optional<std::string> pdf_info(const std::string& pdf) {
    return run_tool("pdfinfo", {}, pdf);
}

std::optional<std::string> pdf_fonts(const std::string& pdf) {
    return run_tool("pdffonts", {}, pdf);
}

uint32_t PdfPicture::at(double x, double y) const {
    // Fractions are cut off, so a point falls in the pixel that covers it. In a picture 612 wide,
    // (10.7, 2.2) is column 10 of row 2, at byte (2 * 612 + 10) * 3 = 3702. The x must stay below
    // the width, or the offset lands in a later row; an offset past the data throws.
    const auto column = static_cast<std::size_t>(x);
    const auto row = static_cast<std::size_t>(y);
    const std::size_t offset = (row * static_cast<std::size_t>(width) + column) * 3;
    // The cast to unsigned keeps a byte above 0x7F from being widened as a negative number and
    // spilling into the other colour parts.
    auto byte = [&](std::size_t index) { return static_cast<unsigned char>(rgb.at(index)); };
    return (uint32_t{byte(offset)} << 16) | (uint32_t{byte(offset + 1)} << 8) | byte(offset + 2);
}

PdfPicture drawn_first_page(const std::string& pdf) {
    // At 72 dots per inch a pixel is one point, so PdfPicture::at can take coordinates in points.
    const std::optional<std::string> ppm =
        run_tool("pdftoppm", {"-r", "72", "-f", "1", "-l", "1"}, pdf);
    if (!ppm) return {};
    // P6, the width and height, 255, then the pixels.
    std::istringstream header(*ppm);
    std::string magic;
    int maximum = 0;
    PdfPicture picture;
    header >> magic >> picture.width >> picture.height >> maximum;
    EXPECT_EQ(magic, "P6");
    // One whitespace character parts the 255 from the pixels. They are cut from the string and not
    // read with >>, which would skip pixel bytes that happen to look like blanks. After an
    // unreadable header tellg gives -1, so the cut starts at 0 and the checks around it report the
    // failure.
    picture.rgb = ppm->substr(static_cast<std::size_t>(header.tellg()) + 1);
    EXPECT_EQ(picture.rgb.size(), static_cast<std::size_t>(picture.width * picture.height * 3));
    return picture;
}

namespace {

// A JSON string's text, its escapes undone; `at` is past its opening quote.
std::string json_string(const std::string& json, std::size_t at) {
    std::string text;
    while (at < json.size() && json[at] != '"') {
        if (json[at] != '\\') {
            text += json[at++];
            continue;
        }
        const char escaped = json.at(at + 1);
        at += 2;
        if (escaped != 'u') {
            text += escaped == 'n' ? '\n' : escaped == 't' ? '\t' : escaped;
            continue;
        }
        auto code_point = static_cast<char32_t>(std::stoul(json.substr(at, 4), nullptr, 16));
        at += 4;
        // Characters beyond U+FFFF come as two escapes, a high and a low surrogate of ten bits
        // each. D83D and DE00 give 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. The second escape's
        // six characters are then skipped.
        if (code_point >= 0xD800 && code_point < 0xDC00 && json.compare(at, 2, "\\u") == 0) {
            const auto low = static_cast<char32_t>(std::stoul(json.substr(at + 2, 4), nullptr, 16));
            code_point = 0x10000 + ((code_point - 0xD800) << 10) + (low - 0xDC00);
            at += 6;
        }
        text += utf8_of(code_point);
    }
    return text;
}

}  // namespace

std::optional<std::vector<PdfBookmark>> pdf_bookmarks(const std::string& pdf) {
    const std::optional<std::string> json =
        run_tool("qpdf", {"--json", "--json-key=outlines"}, pdf);
    if (!json) return std::nullopt;
    // Each item names its page, then (its keys in order) its title.
    std::vector<PdfBookmark> bookmarks;
    // Only a page given in digits matches, so an item without a page number yields no bookmark.
    static const std::regex page(R"re("destpageposfrom1": ([0-9]+))re");
    const std::string title_key = "\"title\": \"";
    for (auto it = std::sregex_iterator(json->begin(), json->end(), page);
         it != std::sregex_iterator(); ++it) {
        // Searching from the page's own position pairs it with the first title after it, not with
        // that of an earlier item.
        const std::size_t title = json->find(title_key, static_cast<std::size_t>(it->position()));
        if (title == std::string::npos) break;
        bookmarks.push_back({json_string(*json, title + title_key.size()), std::stoi((*it)[1])});
    }
    return bookmarks;
}

std::optional<std::string> pdf_uncompressed(const std::string& pdf) {
    return run_tool("qpdf", {"--qdf", "--object-streams=disable"}, pdf, {"-"});
}

std::vector<uint32_t> pdf_fill_colours(const std::string& path) {
    // Uncompressed, the content streams show their operators as written.
    const std::optional<std::string> content = pdf_uncompressed(read_file(path));
    if (!content) return {};
    // In PDF content, rg sets the fill colour from three parts between 0 and 1. The match is
    // case-sensitive, which leaves out RG, the stroke colour.
    static const std::regex fill(R"re(([0-9.]+) ([0-9.]+) ([0-9.]+) rg\b)re");
    std::vector<uint32_t> colours;
    for (auto it = std::sregex_iterator(content->begin(), content->end(), fill);
         it != std::sregex_iterator(); ++it) {
        uint32_t colour = 0;
        for (std::size_t part = 1; part <= 3; ++part) {
            // Each part is scaled to 255, rounded and shifted in from the right: "1 0.5 0 rg"
            // gives 255, 128 and 0, so 0xFF8000.
            colour = colour << 8 | static_cast<uint32_t>(std::lround(std::stod((*it)[part]) * 255));
        }
        colours.push_back(colour);
    }
    return colours;
}

std::vector<PdfSpan> pdf_spans(const std::string& path) {
    const std::optional<std::string> xml =
        run_tool("gs",
                 {"-q", "-dNOPAUSE", "-dBATCH", "-dSAFER", "-sDEVICE=txtwrite", "-dTextFormat=0",
                  "-sOutputFile=-"},
                 read_file(path));
    if (!xml) return {};
    // Ghostscript's txtwrite device names the font on a span and gives each character an element
    // of its own, so the two alternatives come in document order.
    static const std::regex item(R"re(<span [^>]*font="([^"]*)"|<char [^>]*c="([^"]*)"/>)re");
    std::vector<PdfSpan> spans;
    for (auto it = std::sregex_iterator(xml->begin(), xml->end(), item);
         it != std::sregex_iterator(); ++it) {
        const std::smatch& match = *it;
        // A span opens an entry with empty text, and the characters after it are added until the
        // next span. Characters before the first span have no font and are dropped.
        if (match[1].matched) {
            spans.push_back({match[1], ""});
        } else if (!spans.empty()) {
            spans.back().text += unescaped(match[2]);
        }
    }
    return spans;
}

std::vector<PdfPage> read_pdf(const std::string& path) {
    const std::string pdf = read_file(path);
    // With a page range pdfinfo prints a numbered size line for each page it has; without one it
    // prints a single line with no number, which the pattern below would not match.
    const std::optional<std::string> info = run_tool("pdfinfo", {"-f", "1", "-l", "99999"}, pdf);
    const std::optional<std::vector<PdfWord>> words = pdf_words(pdf);
    if (!info || !words) return {};
    static const std::regex size(R"re(Page +[0-9]+ size: +([0-9.]+) x ([0-9.]+) pts)re");
    std::vector<PdfPage> pages;
    for (auto it = std::sregex_iterator(info->begin(), info->end(), size);
         it != std::sregex_iterator(); ++it) {
        pages.push_back({std::stod((*it)[1]), std::stod((*it)[2]), {}});
    }
    for (const PdfWord& word : *words) {
        // Words count pages from 1 and the list from 0. A word whose page got no size line is left
        // out.
        if (word.page >= 1 && static_cast<std::size_t>(word.page) <= pages.size()) {
            pages[static_cast<std::size_t>(word.page) - 1].words.push_back(word);
        }
    }
    return pages;
}

void expect_same_columns(const std::string& path, const std::string& reference_path) {
    const std::vector<PdfPage> pages = read_pdf(path);
    const std::vector<PdfPage> reference = read_pdf(reference_path);
    // These assertions leave the function when they fail, which keeps front() and the indexing
    // below within bounds. Words are paired by their order in pdftotext's output.
    ASSERT_FALSE(pages.empty());
    ASSERT_FALSE(reference.empty());
    const std::vector<PdfWord>& words = pages.front().words;
    const std::vector<PdfWord>& expected = reference.front().words;
    ASSERT_EQ(words.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NEAR(words[i].x_min, expected[i].x_min, 0.5) << expected[i].text;
    }
}

std::vector<std::string> pdf_lines(const PdfPage& page, double from_x, double to_x) {
    // A row's words share the middle of their boxes within a point or two, whatever their
    // font; rows stand six points apart at least.
    std::vector<const PdfWord*> words;
    for (const PdfWord& word : page.words) {
        // The range takes in from_x but not to_x, so two ranges that meet at an x never both claim
        // a word.
        if (word.x_min >= from_x && word.x_min < to_x) words.push_back(&word);
    }
    const auto middle = [](const PdfWord* word) { return (word->y_min + word->y_max) / 2; };
    std::stable_sort(words.begin(), words.end(),
                     [&](const PdfWord* a, const PdfWord* b) { return middle(a) < middle(b); });
    std::vector<std::vector<const PdfWord*>> rows;
    for (const PdfWord* word : words) {
        // A word is measured against the first word of its row, not the one before it, so small
        // differences cannot add up and join two rows. Middles of 100, 101.5 and 103 make two
        // rows, since 103 is 3 from 100.
        if (rows.empty() || middle(word) - middle(rows.back().front()) > 2) rows.emplace_back();
        rows.back().push_back(word);
    }
    std::vector<std::string> lines;
    for (std::vector<const PdfWord*>& row : rows) {
        // Within a row the middles may differ slightly and put words in the wrong order, so
        // reading order has to come from x.
        std::sort(row.begin(), row.end(),
                  [](const PdfWord* a, const PdfWord* b) { return a->x_min < b->x_min; });
        std::string line;
        for (const PdfWord* word : row) line += (line.empty() ? "" : " ") + word->text;
        lines.push_back(line);
    }
    return lines;
}

PdfWord word_on(const PdfPage& page, const std::string& text) {
    for (const PdfWord& found : page.words) {
        if (found.text == text) return found;
    }
    // The failure does not stop the test: the caller goes on with a word whose page and box are
    // all zero.
    ADD_FAILURE() << "no word " << text;
    return {};
}

bool pale(uint32_t pixel) {
    const uint32_t red = pixel >> 16;
    // 0.9 of 255 is 229.5, so both neighbours pass. Multiplying by 0x010101 repeats the red part
    // in all three places, 229 giving 0xE5E5E5, so a tinted pixel is turned down.
    return red >= 229 && red <= 230 && pixel == red * 0x010101;
}

std::vector<std::vector<std::string>> pcl_pages(const std::string& job) {
    // ESC E, ESC 9, and the parameterized escapes: a group character, maybe a letter, a
    // value, and an upper-case final.
    static const std::regex kEscape("\x1b(?:[E9]|[&(*%)][a-z]?[-+0-9.]*[A-Z@])");
    std::string text;
    // The move to a right half begins with ESC 9: a page ends there, as at a form feed.
    std::string marked = job;
    // The escape and the 9 are separate literals because "\x1b9" would read the 9 as one more
    // hexadecimal digit.
    for (std::size_t at = marked.find("\x1b"
                                      "9");
         at != std::string::npos; at = marked.find("\x1b"
                                                   "9",
                                                   at + 1)) {
        // Must happen before the escapes are removed: kEscape matches ESC 9 too and would delete
        // it without leaving a page end.
        marked.replace(at, 2, "\f");
    }
    text = std::regex_replace(marked, kEscape, "");
    text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
    std::vector<std::vector<std::string>> pages;
    std::size_t start = 0;
    // Only text that a feed closes becomes a page; whatever follows the last feed is dropped.
    // "A\fB\fC" gives the pages A and B.
    for (std::size_t feed = text.find('\f'); feed != std::string::npos;
         feed = text.find('\f', start)) {
        add_page(pages, text.substr(start, feed - start));
        start = feed + 1;
    }
    return pages;
}

}  // namespace jetlist::testing
