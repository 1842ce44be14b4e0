#include "support/pdf_tools.h"

#include <gtest/gtest.h>

#include <regex>

#include "support/run_binary.h"
#include "support/temp_dir.h"

namespace jetlist::testing {

namespace {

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
    if (program.empty()) return std::nullopt;
    TempDir dir;
    dir.write("in.pdf", pdf);
    options.push_back(dir.file("in.pdf"));
    options.insert(options.end(), after.begin(), after.end());
    const BinaryResult result = run_program_copy(program, dir.path(), options, kToolEnvironment);
    EXPECT_EQ(result.status, 0) << tool << ": " << result.standard_error;
    return result.standard_output;
}

}  // namespace

bool pdf_tools_installed() {
    return !find_program("pdftotext").empty() && !find_program("pdfinfo").empty() &&
           !find_program("pdffonts").empty();
}

std::optional<std::vector<PdfWord>> pdf_words(const std::string& pdf) {
    const std::optional<std::string> html = run_tool("pdftotext", {"-bbox"}, pdf, {"-"});
    if (!html) return std::nullopt;
    static const std::regex item(
        R"re(<page |<word xMin="([-0-9.]+)" yMin="([-0-9.]+)" xMax="([-0-9.]+)" )re"
        R"re(yMax="([-0-9.]+)">([^<]*)</word>)re");
    std::vector<PdfWord> words;
    int page = 0;
    for (auto it = std::sregex_iterator(html->begin(), html->end(), item);
         it != std::sregex_iterator(); ++it) {
        const std::smatch& match = *it;
        if (!match[1].matched) {
            ++page;
            continue;
        }
        words.push_back({page, std::stod(match[1]), std::stod(match[2]), std::stod(match[3]),
                         std::stod(match[4]), match[5]});
    }
    return words;
}

std::optional<std::string> pdf_info(const std::string& pdf) {
    return run_tool("pdfinfo", {}, pdf);
}

std::optional<std::string> pdf_fonts(const std::string& pdf) {
    return run_tool("pdffonts", {}, pdf);
}

}  // namespace jetlist::testing
